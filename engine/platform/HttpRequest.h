#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// What to fetch and whom to tell: method, address, body, headers, a tag for the caller and the
// completion callback. A plain value: the client copies what it needs when the request is sent,
// so the caller may reuse or drop its own copy at once.
class HttpRequest {
public:
    enum class Type { GET, POST };
    // Runs on the main thread with a response that lives only for the duration of the call.
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    // Only http:// and https:// addresses are fetched; any other gives a failed response.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // The body of a POST (ignored for GET); sent byte for byte, zero bytes included.
    void setRequestData(const char* bytes, size_t size) { data_.assign(bytes, bytes + size); }
    const std::vector<char>& getRequestData() const { return data_; }

    // Extra header lines, each "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    // The most body bytes this request accepts, at most the client's own limit; 0 (the
    // default) for the client's limit. A larger answer fails the request.
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    size_t maxResponseSize_ = 0;
    std::string tag_;
    Callback callback_;
};

}  // namespace engine
