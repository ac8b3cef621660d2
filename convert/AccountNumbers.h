// The numbers that an export's accounts list gives its accounts, found by
// each account's full QuickBooks name (its parents and colons included),
// for items that take their own accounts. The accounts converter fills it
// on the run's thread; the items run and its helpers then only read it.
// Owned by the driver for one items run.
#pragma once

#include <cstdint>

#include "convert/FieldText.h"
#include "support/memory.h"

class AccountNumbers final {
public:
    // The numbering gives a type at most 1,000 accounts, so a chart holds
    // at most 15,000; names of 270 characters on average still fit. Past
    // either, the run fails rather than match items against part of it.
    static constexpr int MostAccounts = 16384;
    static constexpr std::int32_t MostNameBytes = 4 * 1024 * 1024;
    static constexpr int NumberSize = 8;  // at most 7 characters

    AccountNumbers() = default;
    AccountNumbers(const AccountNumbers&) = delete;
    AccountNumbers& operator=(const AccountNumbers&) = delete;

    // Keeps name (as read, quotes taken out) with its number. 1; 0 when a
    // limit is passed (Full) or the memory service refuses.
    [[nodiscard]] int Add(FieldText name, const char* number);
    // Makes the names searchable; after the last Add, before any Find.
    void Seal();
    // The number of the first account added under exactly name (every
    // byte, letters' case too), or null.
    [[nodiscard]] const char* Find(FieldText name) const;
    int Count() const { return m_count; }
    // A limit was passed: the run fails.
    bool Full() const { return m_full; }

private:
    struct Entry {
        std::int32_t offset;
        std::int32_t length;
        std::int32_t order;
        char number[NumberSize];
    };
    [[nodiscard]] bool Reserve();

    ZeroedPtr<Entry[]> m_entries;
    ZeroedPtr<char[]> m_names;
    int m_count = 0;
    std::int32_t m_nameBytes = 0;
    bool m_full = false;
};
