#pragma once

#include <functional>

class Dialogs;
class RecoveryStore;
class Window1;
class WindowList;

// At start-up: the recovery copies left by a program that stopped without closing its windows.
namespace RecoveryOffer {
// "Recover" opens each in a window of its own, "Discard" deletes them, "Later" keeps them for the next
// start. Answers the number of windows recovered.
int run(RecoveryStore& store, Dialogs& dialogs, const std::function<Window1*()>& newWindow, WindowList& windows);
} // namespace RecoveryOffer
