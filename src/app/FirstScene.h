#pragma once
// Which scene a start shows first. Tested top to bottom, first match wins:
// the terms agreement for a Korean device that has not agreed yet, then the
// consent scene when it is due, otherwise the splash.

enum class FirstScene { Agreement, Consent, Splash };

// The device language index the host reports for Korean.
constexpr int kLanguageKorean = 1;

constexpr FirstScene chooseFirstScene(bool termsAgreed, int languageIndex, bool gdprOn) {
    if (!termsAgreed && languageIndex == kLanguageKorean) return FirstScene::Agreement;
    if (gdprOn) return FirstScene::Consent;
    return FirstScene::Splash;
}
