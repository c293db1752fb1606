#pragma once
// Writes pretty-printed JSON in one forward pass from a sequence of open / add / close calls.
// It neither validates nor escapes: it is for text the program composes from known names and
// values, so a string holding a double quote yields invalid JSON.

#include <sstream>
#include <string>
#include <vector>

// Writes one JSON document, always an object: construction writes "{"; finishAll closes it.
// The P calls add a named property (inside objects), the A calls an unnamed element (inside
// arrays); nothing checks which is which. An ordinary value owned by its user, not shared.
class QvSimpleJsoWriter {
public:
    // Open containers the indentation buffer can serve: 2 spaces each plus the terminator.
    static constexpr int kMaxDepth = 49;

    QvSimpleJsoWriter();

    void addNumberP(const char* name, double value);
    void addNumberA(double value);
    void addStringP(const char* name, const char* text);
    void addStringA(const char* text);
    void addBoolP(const char* name, bool value);
    void addBoolA(bool value);
    void addNullP(const char* name);
    void addNullA();
    void addObjectP(const char* name);
    void addObjectA();
    void addArrayP(const char* name);
    void addArrayA();

    // All three close the innermost open container with the character it was opened with.
    // Closing when nothing is open does nothing.
    void endObject();
    void endArray();
    void finishAll();

    std::string getJsonString() const;

    // True once an open call was refused because kMaxDepth containers were already open. The
    // refused container and everything added inside it (up to its matching close) are left
    // out, so the text stays well-formed.
    bool hasRefusedNesting() const { return refusedNesting_; }

    // Checks that would verify P calls are made in objects and A calls in arrays; they check
    // nothing, and stay so that callers can state their intent.
    void assertP() const {}
    void assertA() const {}

private:
    void addLineHeader(const char* name);
    void open(const char* name, char opening, char closing);
    void close();
    void setIndentDepth(size_t depth);
    // True while calls fall inside a refused container and must be ignored.
    bool skipping() const { return skippedDepth_ > 0; }

    char indent_[100];
    size_t indentEnd_ = 0;
    std::vector<char> closers_;
    std::vector<bool> empty_;
    std::ostringstream out_;
    int skippedDepth_ = 0;
    bool refusedNesting_ = false;
};
