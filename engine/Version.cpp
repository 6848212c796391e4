// The engine's version string, reported by the runner's --version.
namespace engine {
const char* version() { return "0.1.0"; }
}  // namespace engine
