#pragma once
// One promoted app of the publisher as the heartbeat answer lists it, and the process-wide list
// of them. The list is rebuilt by every successful heartbeat and never saved.

#include <string>
#include <vector>

// The texts are GBK. An entry is only listed when all six are non-empty.
struct QvManagerInfo {
    std::string appid;
    std::string yesbtn;
    std::string nobtn;
    std::string title;
    std::string text;
    std::string url;
    bool shown = false;  // the promotion dialog has offered this app during this run
};

// The promoted apps, in the answer's order; empty until the first heartbeat answers. Main
// thread only.
std::vector<QvManagerInfo>& qv_adPromoteInfos();
