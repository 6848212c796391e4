/*
 * Keeps the current application and the requested surface attributes in file-level variables, so
 * the static accessors need no instance.
 */
#include "engine/Application.h"

namespace engine {
namespace {
Application* currentApplication = nullptr;
GLContextAttrs contextAttrs;
}  // namespace

Application* Application::getInstance() { return currentApplication; }

Application::Application() { currentApplication = this; }

Application::~Application() {
    // A newer application may have taken the slot; destroying an older one must not clear it.
    if (currentApplication == this) currentApplication = nullptr;
}

void Application::applicationScreenSizeChanged(int, int) {}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return contextAttrs; }

}  // namespace engine
