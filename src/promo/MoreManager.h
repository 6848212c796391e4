#pragma once
// Stand-in for the cross-promotion manager until the catalogue and its screen
// exist: it is never configured, so the cross-promotion screen is never due
// and the splash always continues to the main menu.
#include "engine/Ref.h"

class MoreManager : public engine::Ref {
public:
    static MoreManager* getInstance();

    MoreManager() = default;
    ~MoreManager() override = default;

    // True once a catalogue is loaded and ready to show; the stand-in never is.
    bool isMoreViewOk() const { return false; }
};
