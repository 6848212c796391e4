#pragma once
// The numbered messages the game sends to the host app's bridge class, each
// with a name, and the one call that sends a message with two numbers. Every
// layer may send through it; the host bridge (SudokuNetwork::JniMessage) and
// the save store both do.

namespace hostmsg {

// The host class every numbered message goes to.
inline constexpr const char* kHostClass = "com/velmora/sudokuGame/sudokuNetwork";

enum Code : int {
    kMsgBuyHintPack5 = 40,        // hint shop: buy pack 0 (5 hints)
    kMsgBuyHintPack70 = 41,       // hint shop: buy pack 1 (70 hints)
    kMsgRewardIdentifier = 42,    // option popup's reward button, with the device identifier
    kMsgSplashEnd = 49,           // the splash ends, just before the first menu scene
    kMsgVersusIntroTick = 50,     // versus intro, on its fourth tick
    kMsgVersusCorrectCount = 51,  // versus: the player's count of correct cells changed
    kMsgVersusWin = 54,           // versus: the player completed the board first
    kMsgVersusRetry = 55,         // versus result: retry pressed
    kMsgVersusLeave = 56,         // versus: leaving the match (or the intro gave up waiting)
    kMsgVersusBothWaiting = 57,   // versus: the heads of both queues are record 201
    kMsgVersusMatchStart = 58,    // versus: the heads of both queues are record 200
    kMsgPromoAppTapped = 99,      // cross-promotion: an app icon was tapped, with its identifier
    kMsgShare = 101,
    kMsgSocialPage = 102,
    kMsgReview = 103,     // sent through moreGames: open the store page for a review
    kMsgMoreGames = 104,  // the maker's more-games page
    kMsgSignIn = 105,
    kMsgSignOut = 106,
    kMsgVersus = 107,   // the versus button
    kMsgControl = 108,  // the control button, before the slide menu opens
    kMsgFriends = 109,
    kMsgInvitations = 110,
    kMsgInvitationNoticed = 111,  // an accepted invitation opened the versus waiting popup
    kMsgPuzzleCreated = 112,      // with the mode's sub-code 20-25
    kMsgBoardCompleted = 113,     // with the count of cleared stages (right after 116)
    kMsgVersusWaitTimeout = 115,  // the versus waiting popup timed out
    kMsgClearScore = 116,         // a board was completed: star total and time
    kMsgMultiScore = 117,         // the player's versus wins and losses
    kMsgVideoChannel = 119,
    kMsgAchievements = 120,
    kMsgLeaderboards = 121,
    kMsgMainMenuBuilt = 123,
    kMsgFullScreenEntered = 124,  // a full-screen consent or cross-promotion scene (after 126)
    kMsgExitConfirmShown = 125,
    kMsgBackToScreen = 126,  // a popup closed back to its screen, a versus puzzle or a
                             // full-screen consent or cross-promotion scene starts
    kMsgAdPoint = 127,       // leaving a game, or retry/next once the ad timer is due
};

// Where a request comes from, as its value.
enum Source : int {
    kFromMenu = 30,  // the main menu or a full-screen screen
    kFromSlideMenu = 31,
    kFromVersusIntro = 33,
    kNoValue = -1,
};

// doJniMessage (III)V on kHostClass with code, value, extra.
void send(Code code, int value, int extra = 0);

}  // namespace hostmsg
