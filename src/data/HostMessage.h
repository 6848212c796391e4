#pragma once
// The host app's side of the bridge, named once: its classes, the static
// methods the game calls on them, and the numbered messages the game sends,
// each with a name, plus the one call that sends a message with two numbers.
// Every layer may send through it; the host bridge (SudokuNetwork::JniMessage)
// and the save store both do. The desktop host and its versus room answer by
// these names, and desktop/HOST_API.md, the page for host-app developers, is
// held to this file by a test.

namespace hostmsg {

// The host's classes: the bridge every message goes to, the consent class,
// and the two classes that declare the native methods the host calls (the
// game class and the cross-promotion class).
inline constexpr const char* kHostClass = "com/velmora/sudokuGame/sudokuNetwork";
inline constexpr const char* kConsentClass = "com/velmora/util/GdprManager";
inline constexpr const char* kGameClass = "com/velmora/sudokuGame/sudokuGame";
inline constexpr const char* kPromoClass = "com/velmora/util/MoreManager";

// One static method of a host class, as the game calls it.
struct HostMethod {
    const char* classPath;
    const char* name;
    const char* signature;
};

inline constexpr HostMethod kJniMessage{kHostClass, "doJniMessage", "(III)V"};
inline constexpr HostMethod kJniTextMessage{kHostClass, "doJniMessage", "(ILjava/lang/String;)V"};
inline constexpr HostMethod kMoreGamesUrl{kHostClass, "doMoreGamesUrl", "(IILjava/lang/String;)V"};
inline constexpr HostMethod kAnalyticFile{kHostClass, "doAnalyticFile", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kToastNotice{kHostClass, "doToastNotice", "(ILjava/lang/String;)V"};
inline constexpr HostMethod kPlusButtons{kHostClass, "plusBtn_visible", "(ZZ)V"};
inline constexpr HostMethod kGdprCountry{kConsentClass, "gdpr_getCountry", "()Ljava/lang/String;"};
inline constexpr HostMethod kGdprOpenUrl{kConsentClass, "gdpr_openUrl", "(Ljava/lang/String;)V"};

// Every host method the game calls.
inline constexpr HostMethod kHostMethods[] = {
    kJniMessage, kJniTextMessage, kMoreGamesUrl, kAnalyticFile, kToastNotice, kPlusButtons, kGdprCountry, kGdprOpenUrl,
};

// Every message code, as X(name, number), in number order: the one list
// both the enumeration and the table of names below are made from.
#define HOSTMSG_CODES(X)                                                                             \
    X(kMsgBuyHintPack5, 40)       /* hint shop: buy pack 0 (5 hints) */                              \
    X(kMsgBuyHintPack70, 41)      /* hint shop: buy pack 1 (70 hints) */                             \
    X(kMsgRewardIdentifier, 42)   /* option popup's reward button, with the device identifier */     \
    X(kMsgSplashEnd, 49)          /* the splash ends, just before the first menu scene */            \
    X(kMsgVersusIntroTick, 50)    /* versus intro, on its fourth tick */                             \
    X(kMsgVersusCorrectCount, 51) /* versus: the player's count of correct cells changed */          \
    X(kMsgVersusWin, 54)          /* versus: the player completed the board first */                 \
    X(kMsgVersusRetry, 55)        /* versus result: retry pressed */                                 \
    X(kMsgVersusLeave, 56)        /* versus: leaving the match (or the intro gave up waiting) */     \
    X(kMsgVersusBothWaiting, 57)  /* versus: the heads of both queues are record 201 */              \
    X(kMsgVersusMatchStart, 58)   /* versus: the heads of both queues are record 200 */              \
    X(kMsgPromoAppTapped, 99)     /* cross-promotion: an app icon was tapped, with its identifier */ \
    X(kMsgShare, 101)                                                                                \
    X(kMsgSocialPage, 102)                                                                           \
    X(kMsgReview, 103)    /* sent through moreGames: open the store page for a review */             \
    X(kMsgMoreGames, 104) /* the maker's more-games page */                                          \
    X(kMsgSignIn, 105)                                                                               \
    X(kMsgSignOut, 106)                                                                              \
    X(kMsgVersus, 107)  /* the versus button */                                                      \
    X(kMsgControl, 108) /* the control button, before the slide menu opens */                        \
    X(kMsgFriends, 109)                                                                              \
    X(kMsgInvitations, 110)                                                                          \
    X(kMsgInvitationNoticed, 111) /* an accepted invitation opened the versus waiting popup */       \
    X(kMsgPuzzleCreated, 112)     /* with the mode's sub-code 20-25 */                               \
    X(kMsgBoardCompleted, 113)    /* with the count of cleared stages (right after 116) */           \
    X(kMsgVersusWaitTimeout, 115) /* the versus waiting popup timed out */                           \
    X(kMsgClearScore, 116)        /* a board was completed: star total and time */                   \
    X(kMsgMultiScore, 117)        /* the player's versus wins and losses */                          \
    X(kMsgVideoChannel, 119)                                                                         \
    X(kMsgAchievements, 120)                                                                         \
    X(kMsgLeaderboards, 121)                                                                         \
    X(kMsgMainMenuBuilt, 123)                                                                        \
    X(kMsgFullScreenEntered, 124) /* a full-screen consent or cross-promotion scene (after 126) */   \
    X(kMsgExitConfirmShown, 125)                                                                     \
    X(kMsgBackToScreen, 126) /* a popup closed, or a versus puzzle or full-screen scene starts */    \
    X(kMsgAdPoint, 127)      /* leaving a game, or retry/next once the ad timer is due */

enum Code : int {
#define HOSTMSG_ENUMERATOR(name, number) name = number,
    HOSTMSG_CODES(HOSTMSG_ENUMERATOR)
#undef HOSTMSG_ENUMERATOR
};

struct CodeName {
    Code code;
    const char* name;
};

// Every message code with its name, in number order.
inline constexpr CodeName kCodeNames[] = {
#define HOSTMSG_NAME(name, number) {name, #name},
    HOSTMSG_CODES(HOSTMSG_NAME)
#undef HOSTMSG_NAME
};

// Where a request comes from, as its value, as X(name, value).
#define HOSTMSG_SOURCES(X)                                       \
    X(kFromMenu, 30) /* the main menu or a full-screen screen */ \
    X(kFromSlideMenu, 31)                                        \
    X(kFromVersusIntro, 33)                                      \
    X(kNoValue, -1)

enum Source : int {
#define HOSTMSG_ENUMERATOR(name, value) name = value,
    HOSTMSG_SOURCES(HOSTMSG_ENUMERATOR)
#undef HOSTMSG_ENUMERATOR
};

struct SourceName {
    Source value;
    const char* name;
};

inline constexpr SourceName kSourceNames[] = {
#define HOSTMSG_NAME(name, value) {name, #name},
    HOSTMSG_SOURCES(HOSTMSG_NAME)
#undef HOSTMSG_NAME
};

// doJniMessage (III)V on kHostClass with code, value, extra.
void send(Code code, int value, int extra = 0);

}  // namespace hostmsg
