/*
 * Steps retained actions frame by frame and drops them once they are done. Three tables must
 * agree: targets_ lists the actions of a target, targetOrder_ fixes the order in which targets are
 * visited, and owners_ leads from an action back to its target. Actions enter through addAction
 * and leave through removeAction or removeAllActionsFromTarget, which put the tables right before
 * letting go, because a call-back may re-enter the manager during update.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target || owners_.contains(action)) return;
    auto [entry, inserted] = targets_.try_emplace(target);
    if (inserted) {
        targetOrder_.push_back(target);
        if (paused) {
            pausedTargets_.insert(target);
        } else {
            // An unpaused first action also lifts a pause remembered from earlier: after
            // pauseTarget(n), addAction(a, n, false) leaves n running.
            pausedTargets_.erase(target);
        }
    }
    action->retain();
    entry->second.push_back(action);
    owners_.emplace(action, target);
    // Starting comes last, so the tables already hold the action if its start calls back into the
    // manager.
    action->startWithTarget(target);
}

void ActionManager::detachAndRelease(Action* action) {
    action->detachFromTarget();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    const auto owner = owners_.find(action);
    if (owner == owners_.end()) return;
    // Copied out, because erasing the entry invalidates the iterator.
    const Node* target = owner->second;
    owners_.erase(owner);
    if (auto entry = targets_.find(target); entry != targets_.end()) {
        auto& actions = entry->second;
        actions.erase(std::find(actions.begin(), actions.end(), action));
        if (actions.empty()) {
            targets_.erase(entry);
            std::erase(targetOrder_, target);
        }
    }
    detachAndRelease(action);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    pausedTargets_.erase(target);
    auto entry = targets_.find(target);
    if (entry == targets_.end()) return;
    // The list is moved out and the tables are cleared before the first release, which can destroy
    // an action and whatever it holds. The target serves only as a key here and is not
    // dereferenced.
    const std::vector<Action*> actions = std::move(entry->second);
    targets_.erase(entry);
    std::erase(targetOrder_, target);
    for (Action* action : actions) owners_.erase(action);
    for (Action* action : actions) detachAndRelease(action);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActions() {
    // A copy, because each call below erases its target from targetOrder_.
    const std::vector<const Node*> targets = targetOrder_;
    for (const Node* target : targets) removeAllActionsFromTarget(target);
    pausedTargets_.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const auto entry = targets_.find(target);
    if (entry == targets_.end()) return nullptr;
    // Untagged actions carry kInvalidTag (-1), so a search for -1 finds the first of those.
    for (Action* action : entry->second) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const auto entry = targets_.find(target);
    return entry == targets_.end() ? 0 : entry->second.size();
}

void ActionManager::pauseTarget(Node* target) {
    if (target) pausedTargets_.insert(target);
}

void ActionManager::resumeTarget(Node* target) { pausedTargets_.erase(target); }

bool ActionManager::isTargetPaused(const Node* target) const { return pausedTargets_.contains(target); }

bool ActionManager::hasRunningActions() const {
    return std::any_of(targetOrder_.begin(), targetOrder_.end(),
                       [this](const Node* target) { return !isTargetPaused(target); });
}

void ActionManager::update(float dt) {
    // Work on a retained snapshot: steps may add, remove or destroy anything.
    std::vector<Action*> snapshot;
    for (const Node* target : targetOrder_) {
        if (isTargetPaused(target)) continue;
        for (Action* action : targets_.at(target)) {
            action->retain();
            snapshot.push_back(action);
        }
    }
    for (Action* action : snapshot) {
        const auto owner = owners_.find(action);
        // An earlier action in the same pass may have removed this one or paused its target, so
        // both are checked again right before the step.
        if (owner != owners_.end() && !isTargetPaused(owner->second)) {
            action->step(dt);
            // Still ours after the step (its call-backs did not remove it)?
            if (owners_.contains(action) && action->isDone()) {
                action->stop();        // the target is alive: it still owns the action
                removeAction(action);  // the snapshot keeps it alive until we are done
            }
        }
        action->release();
    }
}

}  // namespace engine
