#include "convert/ProgressSink.h"

#include <strings.h>

#include <cstring>

bool ProgressStatusInfo::IsA(const char* className) const {
    return className != nullptr && strcasecmp(className, "ProgressStatusInfo") == 0;
}

bool ConversionStatusLine::IsA(const char* className) const {
    return className != nullptr && strcasecmp(className, "ConversionStatusLine") == 0;
}

void SkipCounts::Add(SkipReason reason, const char* type, int typeLength) {
    ++total;
    ++byReason[static_cast<int>(reason)];
    if (reason != SkipReason::AccountType && reason != SkipReason::ItemType) return;
    AddToType(reason, type, typeLength, 1);
}

void SkipCounts::AddToType(SkipReason reason, const char* type, int typeLength, std::int64_t count) {
    // Only the kept beginning of type is read: Merge passes an entry's text.
    const int kept = typeLength < SkipTypeTextSize ? typeLength : SkipTypeTextSize - 1;
    for (int i = 0; i < typeCount; ++i) {
        SkippedType& entry = types[i];
        if (entry.reason == reason && !entry.others && entry.length == typeLength &&
            std::memcmp(entry.text, type, static_cast<std::size_t>(kept)) == 0) {
            entry.count += count;
            return;
        }
    }
    // The last entry counts every type that finds no room of its own.
    SkippedType& entry = types[typeCount < CountedSkipTypes - 1 ? typeCount : CountedSkipTypes - 1];
    if (typeCount < CountedSkipTypes - 1) {
        std::memcpy(entry.text, type, static_cast<std::size_t>(kept));
        entry.text[kept] = '\0';
        entry.length = typeLength;
    } else {
        entry.others = true;
        entry.text[0] = '\0';
    }
    entry.reason = reason;
    entry.count += count;
    if (typeCount < CountedSkipTypes) ++typeCount;
}

void SkipCounts::Merge(const SkipCounts& other) {
    // The typed entries come in the order they were first met, so adding
    // them in turn keeps that order here too.
    for (int i = 0; i < other.typeCount; ++i) {
        const SkippedType& entry = other.types[i];
        AddToType(entry.reason, entry.text, entry.length, entry.count);
    }
    total += other.total;
    for (int reason = 0; reason < SkipReasonCount; ++reason) byReason[reason] += other.byReason[reason];
}
