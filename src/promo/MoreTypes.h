#pragma once
// The plain types of the cross-promotion catalogue: the platform whose item
// keys are read, the picture format, the grid shape of the screen, one
// promoted app and the six screen pictures handed to the screen.
// (No type name here starts with an underscore: C++ reserves those names.)
#include <cstdint>
#include <string>

enum VELM_OS : std::uint8_t { OS_AOS = 0, OS_IOS = 1 };
enum VELM_IMGTYPE : std::uint8_t { IMGTYPE_WEBP = 0, IMGTYPE_PNG = 1 };
enum VELM_SCREEN : std::uint8_t { SCREEN_ROW = 0, SCREEN_COL = 1 };

struct IconInfo {
    // While loading: 1 = the picture is on disk (m_strImage is a local path),
    // 0 = still to download (m_strImage is its address). Once ready: 1 = the
    // app is installed on this device.
    int m_iState = 0;
    std::string m_strImage;
    std::string m_strAppId;
};

// One screen picture: 1 once it is on disk (and, after the readiness check,
// known to decode); the address, then the local path.
struct EtcInfo {
    int m_iState = 0;
    std::string m_strImage;
};

struct MoreEtcImgInfo {
    std::string m_strBg;
    std::string m_strGotIt;
    std::string m_strIconBack;
    std::string m_strMore;
    std::string m_strStart;
    std::string m_strX;
};
