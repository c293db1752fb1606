#pragma once

#include <string>
#include <vector>

#include "engine/platform/HttpRequest.h"

namespace engine {

// The outcome of one request as the completion callback sees it: success, HTTP status, body and
// error text, together with the request it answers.
//
// Success means the exchange completed with a 2xx status. Any other status is a failure that
// keeps its code and body; after a transport failure (refused, time-out, bad address, a body
// over the limit) the code is whatever status had arrived, 0 when none, and the body is empty:
// what had arrived of it is dropped on the network thread.
class HttpResponse {
public:
    explicit HttpResponse(const HttpRequest* request) : request_(request) {}

    const HttpRequest* getHttpRequest() const { return request_; }

    bool isSucceed() const { return succeeded_; }
    void setSucceed(bool succeeded) { succeeded_ = succeeded; }

    long getResponseCode() const { return responseCode_; }
    void setResponseCode(long code) { responseCode_ = code; }

    const std::vector<char>& getResponseData() const { return data_; }
    std::vector<char>& getResponseData() { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }

    // Empty on success; otherwise a short English description of what went wrong.
    const std::string& getErrorBuffer() const { return error_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    const HttpRequest* request_;
    bool succeeded_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace engine
