#include "qvos/ui/QvStackInfo.h"

// Phone builds carry no symbol information to resolve addresses with, so the records stay
// empty; the interface exists so that every widget can be written against it.
QvStackInfo QvStackInfo::getInfoByStackLevel(int /*level*/) {
    return QvStackInfo{};
}

QvStackInfo QvStackInfo::getInfoByAddr(const void* /*address*/) {
    return QvStackInfo{};
}
