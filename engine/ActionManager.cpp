#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target || _owners.contains(action)) return;
    auto [entry, inserted] = _targets.try_emplace(target);
    if (inserted) {
        _targetOrder.push_back(target);
        if (paused) {
            _pausedTargets.insert(target);
        } else {
            _pausedTargets.erase(target);
        }
    }
    action->retain();
    entry->second.push_back(action);
    _owners.emplace(action, target);
    action->startWithTarget(target);
}

void ActionManager::detachAndRelease(Action* action) {
    action->detachFromTarget();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    const auto owner = _owners.find(action);
    if (owner == _owners.end()) return;
    const Node* target = owner->second;
    _owners.erase(owner);
    if (auto entry = _targets.find(target); entry != _targets.end()) {
        auto& actions = entry->second;
        actions.erase(std::find(actions.begin(), actions.end(), action));
        if (actions.empty()) {
            _targets.erase(entry);
            std::erase(_targetOrder, target);
        }
    }
    detachAndRelease(action);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    _pausedTargets.erase(target);
    auto entry = _targets.find(target);
    if (entry == _targets.end()) return;
    const std::vector<Action*> actions = std::move(entry->second);
    _targets.erase(entry);
    std::erase(_targetOrder, target);
    for (Action* action : actions) _owners.erase(action);
    for (Action* action : actions) detachAndRelease(action);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActions() {
    const std::vector<const Node*> targets = _targetOrder;
    for (const Node* target : targets) removeAllActionsFromTarget(target);
    _pausedTargets.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const auto entry = _targets.find(target);
    if (entry == _targets.end()) return nullptr;
    for (Action* action : entry->second) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const auto entry = _targets.find(target);
    return entry == _targets.end() ? 0 : entry->second.size();
}

void ActionManager::pauseTarget(Node* target) {
    if (target) _pausedTargets.insert(target);
}

void ActionManager::resumeTarget(Node* target) { _pausedTargets.erase(target); }

bool ActionManager::isTargetPaused(const Node* target) const { return _pausedTargets.contains(target); }

void ActionManager::update(float dt) {
    // Work on a retained snapshot: steps may add, remove or destroy anything.
    std::vector<Action*> snapshot;
    for (const Node* target : _targetOrder) {
        if (isTargetPaused(target)) continue;
        for (Action* action : _targets.at(target)) {
            action->retain();
            snapshot.push_back(action);
        }
    }
    for (Action* action : snapshot) {
        const auto owner = _owners.find(action);
        if (owner != _owners.end() && !isTargetPaused(owner->second)) {
            action->step(dt);
            // Still ours after the step (its call-backs did not remove it)?
            if (_owners.contains(action) && action->isDone()) {
                action->stop();        // the target is alive: it still owns the action
                removeAction(action);  // the snapshot keeps it alive until we are done
            }
        }
        action->release();
    }
}

}  // namespace engine
