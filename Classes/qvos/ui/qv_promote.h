#pragma once
// Cross-promotion of the publisher's other apps: whether a promotion dialog could be shown now,
// and showing one, so that every promoted app is offered once before any is offered again. The
// list comes from the heartbeat (qv_adPromoteInfos). Main thread only.

// True when ads are on and the list names an app other than this one. Also refreshes the
// heartbeat: every 5 minutes while the list is empty, every 60 minutes otherwise.
bool qv_osCanShowPromote();
// Offers one app that this run has not offered yet (a new cycle once all have been), chosen at
// random, through the host's confirmation dialog; the host opens its link on yes.
void qv_osShowPromote();

// Forgets the promotion check's heartbeat time. Tests only (through qv_adResetForTests).
void qv_osResetPromoteForTests();
