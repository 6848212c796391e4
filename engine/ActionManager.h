#pragma once
// Runs actions on their targets, once per frame. Actions are retained while they run;
// targets are not: a node removes its actions when it is cleaned up or destroyed. Any
// action call-back may remove or destroy its own target or stop actions (its own
// included) in the middle of an update; removed actions get no further steps.
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target. `paused` sets the target's pause
    // state when it has no actions yet; otherwise the target keeps its current state.
    // An action that is already running somewhere is left alone.
    void addAction(Action* action, Node* target, bool paused);

    // Drop without finishing (the action's stop() is not called, the target is not
    // touched again).
    void removeAction(Action* action);
    // Also forgets that the target was paused.
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, Node* target);  // the first one with the tag
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Whether the next update steps any action (one of a target not paused).
    bool hasRunningActions() const;

    // Steps every action of every unpaused target; finished actions are stopped and
    // released. Actions added during the update start stepping with the next update.
    void update(float dt);

private:
    void detachAndRelease(Action* action);

    std::unordered_map<const Node*, std::vector<Action*>> targets_;  // retained, in order of adding
    std::vector<const Node*> targetOrder_;  // targets with actions, in order of their first one
    std::unordered_map<const Action*, const Node*> owners_;
    // Remembered also while the target has no actions; forgotten with all its actions.
    std::unordered_set<const Node*> pausedTargets_;
};

}  // namespace engine
