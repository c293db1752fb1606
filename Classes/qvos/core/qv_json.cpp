/*
 * Streams indented JSON text into out_ as the calls arrive, without keeping a tree. closers_ and
 * empty_ grow and shrink together, one entry for each open container: the character that will
 * close it, and whether it is still waiting for its first entry. Entries pass through
 * addLineHeader, which writes separator, indentation and name before the value. Opens beyond the
 * depth limit are counted in skippedDepth_, and calls write nothing until the matching closes
 * bring it back to zero.
 */
#include "qvos/core/qv_json.h"

#include <cstring>
#include <locale>

QvSimpleJsoWriter::QvSimpleJsoWriter() {
    std::memset(indent_, ' ', sizeof indent_);
    indent_[0] = '\0';
    // Numbers must not depend on the global locale (a decimal comma would break the JSON).
    out_.imbue(std::locale::classic());
    out_ << '{';
    closers_.push_back('}');
    empty_.push_back(true);
    setIndentDepth(1);
}

// Relies on indentEnd_ marking the current terminator. Depth 3 moves it to index 6, and the
// deepest level, 49, to index 98 of the 100 bytes.
void QvSimpleJsoWriter::setIndentDepth(size_t depth) {
    // Move the terminator instead of rebuilding the indentation.
    indent_[indentEnd_] = ' ';
    indentEnd_ = 2 * depth;
    indent_[indentEnd_] = '\0';
}

void QvSimpleJsoWriter::addLineHeader(const char* name) {
    // The first entry follows the opening bracket directly; a later one first ends the entry
    // before it with a comma.
    if (!empty_.empty() && empty_.back()) {
        empty_.back() = false;
        out_ << '\n';
    } else {
        out_ << ",\n";
    }
    out_ << indent_;
    if (name != nullptr)
        out_ << '"' << name << "\": ";
}

void QvSimpleJsoWriter::open(const char* name, char opening, char closing) {
    // Opens inside a refused container are counted as well, so that their closes do not end the
    // skipping too early.
    if (skipping() || static_cast<int>(closers_.size()) >= kMaxDepth) {
        // One more level would need more indentation than the buffer holds.
        ++skippedDepth_;
        refusedNesting_ = true;
        return;
    }
    addLineHeader(name);
    out_ << opening;
    closers_.push_back(closing);
    empty_.push_back(true);
    setIndentDepth(closers_.size());
}

void QvSimpleJsoWriter::close() {
    if (skipping()) {
        --skippedDepth_;
        return;
    }
    if (closers_.empty())
        return;
    const char closing = closers_.back();
    closers_.pop_back();
    empty_.pop_back();
    // The indentation must shrink before the closing character is written, so that it lines up
    // with the line that opened the container.
    setIndentDepth(closers_.size());
    out_ << '\n' << indent_ << closing;
}

void QvSimpleJsoWriter::addNumberP(const char* name, double value) {
    if (skipping())
        return;
    addLineHeader(name != nullptr ? name : "");
    // The stream's default precision keeps six significant digits: 1234567 is written as
    // 1.23457e+06.
    out_ << value;
}

void QvSimpleJsoWriter::addNumberA(double value) {
    if (skipping())
        return;
    addLineHeader(nullptr);
    out_ << value;
}

void QvSimpleJsoWriter::addStringP(const char* name, const char* text) {
    if (skipping())
        return;
    addLineHeader(name != nullptr ? name : "");
    out_ << '"' << (text != nullptr ? text : "") << '"';
}

void QvSimpleJsoWriter::addStringA(const char* text) {
    if (skipping())
        return;
    addLineHeader(nullptr);
    out_ << '"' << (text != nullptr ? text : "") << '"';
}

void QvSimpleJsoWriter::addBoolP(const char* name, bool value) {
    if (skipping())
        return;
    addLineHeader(name != nullptr ? name : "");
    out_ << (value ? "true" : "false");
}

void QvSimpleJsoWriter::addBoolA(bool value) {
    if (skipping())
        return;
    addLineHeader(nullptr);
    out_ << (value ? "true" : "false");
}

void QvSimpleJsoWriter::addNullP(const char* name) {
    if (skipping())
        return;
    addLineHeader(name != nullptr ? name : "");
    out_ << "null";
}

void QvSimpleJsoWriter::addNullA() {
    if (skipping())
        return;
    addLineHeader(nullptr);
    out_ << "null";
}

void QvSimpleJsoWriter::addObjectP(const char* name) {
    open(name != nullptr ? name : "", '{', '}');
}
void QvSimpleJsoWriter::addObjectA() {
    open(nullptr, '{', '}');
}
void QvSimpleJsoWriter::addArrayP(const char* name) {
    open(name != nullptr ? name : "", '[', ']');
}
void QvSimpleJsoWriter::addArrayA() {
    open(nullptr, '[', ']');
}

void QvSimpleJsoWriter::endObject() {
    close();
}
void QvSimpleJsoWriter::endArray() {
    close();
}
void QvSimpleJsoWriter::finishAll() {
    close();
}

std::string QvSimpleJsoWriter::getJsonString() const {
    return out_.str();
}
