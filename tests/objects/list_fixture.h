// Helpers for the list box and combo box tests: their object and column
// records, the test screen with a text list, a sorted list of formatted
// columns and a combo box, a tick source the tests set by hand, and
// points of list rows for scripted clicks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "button_fixture.h"
#include "objects/ComboBoxObject.h"
#include "objects/FormattedListColumn.h"
#include "objects/ListBoxObject.h"
#include "screen/list_api.h"

namespace lists {

using buttons::Fired;
using buttons::FiredLog;
using buttons::KindPopupBorder;
using buttons::EveryScreenBit;
using buttons::TestScreen;

constexpr int KindPopupCaption = 3;

// A screen's id words as the handler receives a 32-bit value.
constexpr ScrWord Low(std::int32_t value) { return LowWord(static_cast<std::uint32_t>(value)); }
constexpr ScrWord High(std::int32_t value) { return HighWord(static_cast<std::uint32_t>(value)); }
inline Fired Event(int id, std::int32_t value, int detail) {
    return Fired{id, Low(value), High(value), static_cast<ScrWord>(detail), 0};
}

// Time stands still unless a test moves it; it never goes back.
inline std::uint32_t& Now() {
    static std::uint32_t now = 50000;
    return now;
}
inline std::uint32_t ManualTicks() { return Now(); }

struct ColumnSpec {
    ScrRect rect;
    std::uint16_t flags;
    const char* heading;
    FieldKind kind;
    std::uint8_t decimals;
    std::uint8_t alignment;
    std::uint8_t style;
    std::int16_t width;
};

// A list record with its column records (width from version 4 only).
inline void AddList(RecordBuilder& record, int id, ScrRect rect, std::uint32_t flags, int rowHeight,
                    const std::vector<ColumnSpec>& columns = {}, int version = 5) {
    record.Object(5, id, rect.top, rect.left, rect.bottom, rect.right, 0, flags, 0, 0, "");
    record.I16(rowHeight).I16(static_cast<int>(columns.size()));
    for (const ColumnSpec& column : columns) {
        record.I16(0).Rect(column.rect.top, column.rect.left, column.rect.bottom, column.rect.right);
        record.I16(0).I16(column.flags).Str(column.heading);
        record.U8(static_cast<std::uint8_t>(column.kind)).U8(column.decimals).U8(column.alignment).U8(column.style);
        if (version >= 4) record.I16(column.width);
    }
}

inline void AddCombo(RecordBuilder& record, int id, ScrRect rect, int visibleRows,
                     const std::vector<std::string>& items, std::uint32_t flags = 0) {
    record.Object(6, id, rect.top, rect.left, rect.bottom, rect.right, 0, flags, 0, 0, "");
    record.I16(visibleRows).I16(static_cast<int>(items.size()));
    for (const std::string& item : items) record.Str(item);
}

// The record of a row of the accounts list.
struct Account {
    std::int32_t number;
    char name[20];
    std::int32_t opened;  // day number
    double balance;
    std::int32_t time;    // seconds since midnight
};

constexpr int TextListId = 1;
constexpr int AccountsId = 2;
constexpr int ComboId = 3;
constexpr int TextRecordSize = 16;

// Columns of the accounts list, in the order of Account's fields.
inline std::vector<ColumnSpec> AccountColumns() {
    return {
        {{0, 4, 16, 44}, ColumnZeroPad, "No.", FieldKind::Integer, 0, AlignRight, 0, 4},
        {{0, 52, 16, 152}, ColumnUpperCase, "Name", FieldKind::Text, 0, AlignLeft, 0, 0},
        {{0, 158, 16, 218}, ColumnBlankZero, "Opened", FieldKind::Date, 0, AlignLeft, 0, 0},
        {{0, 222, 16, 292}, 0, "Balance", FieldKind::Number, 2, AlignRight, 2, 0},
        {{0, 298, 16, 344}, 0, "At", FieldKind::Time, 0, AlignLeft, 0, 0},
    };
}

// The test screen: a single-selection text list, a sorted
// multiple-selection list drawn by formatted columns, and a combo box with
// three items. No default or cancel button, so Enter reaches the lists.
inline RecordBuilder ListsScreen() {
    RecordBuilder record;
    record.Header5(KindPopupCaption, EveryScreenBit | Screen3D, "Lists", 3, 40, 40, 215, 600);
    AddList(record, TextListId, {10, 10, 124, 150}, ListSingleSelect, 16);
    AddList(record, AccountsId, {10, 160, 124, 530}, ListSorted | ListCustomRows, 16, AccountColumns());
    AddCombo(record, ComboId, {140, 10, 164, 150}, 3, {"Alpha", "Beta", "Gamma"});
    return record;
}

inline std::int16_t ByName(Screen*, std::int16_t, ScrWord a, ScrWord b, ScrWord, ScrWord) {
    const auto* first = reinterpret_cast<const Account*>(a);
    const auto* second = reinterpret_cast<const Account*>(b);
    return static_cast<std::int16_t>(strcasecmp(first->name, second->name));
}

inline std::int16_t PaintAccount(Screen* screen, std::int16_t id, ScrWord a, ScrWord, ScrWord, ScrWord) {
    Account account{};
    if (!ScrListGetRecord(screen, id, static_cast<int>(a), &account, sizeof account)) return 0;
    ScrListDrawColumn(screen, id, 0, &account.number, sizeof account.number);
    ScrListDrawColumn(screen, id, 1, account.name, sizeof account.name);
    ScrListDrawColumn(screen, id, 2, &account.opened, sizeof account.opened);
    ScrListDrawColumn(screen, id, 3, &account.balance, sizeof account.balance);
    ScrListDrawColumn(screen, id, 4, &account.time, sizeof account.time);
    return 0;
}

inline Account MakeAccount(std::int32_t number, const char* name, std::int32_t opened, double balance,
                           std::int32_t time) {
    Account account{};
    account.number = number;
    std::strncpy(account.name, name, sizeof account.name - 1);
    account.opened = opened;
    account.balance = balance;
    account.time = time;
    return account;
}

// Four accounts, shown sorted by name.
inline void FillAccounts(Screen* screen) {
    ScrSetObjectHandler(screen, AccountsId, HandlerComparator, &ByName);
    const Account accounts[] = {
        MakeAccount(7, "Gamma", 729422, 1234.5, 75900),
        MakeAccount(3, "alpha", 729400, -20.25, 30600),
        MakeAccount(12, "Delta", 0, 0.0, 0),
        MakeAccount(5, "Beta", 730454, 99.0, 45000),
    };
    for (const Account& account : accounts) {
        ASSERT_GE(ScrListInsert(screen, AccountsId, -1, &account, sizeof account, account.number), 0);
    }
}

class ListTest : public buttons::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        if (HasFatalFailure()) return;
        // The type-ahead text outlives a test; a long pause ends it.
        Now() += 100000;
        static_cast<void>(SetTickSource(&ManualTicks));
    }

    TestScreen* OpenScreen(const RecordBuilder& record) { return Open(record, 400 + m_opened++); }

    // Fills the text list with these rows, in order.
    static void FillTexts(Screen* screen, int id, const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            // A text of the full record size keeps no zero byte.
            char record[TextRecordSize] = {};
            std::memcpy(record, text.c_str(), std::min(text.size(), sizeof record));
            ASSERT_GE(ScrListInsert(screen, id, -1, record, sizeof record, 0), 0) << text;
        }
    }

    static std::string TextAt(Screen* screen, int id, int row) {
        char record[TextRecordSize + 1] = {};
        if (!ScrListGetRecord(screen, id, row, record, TextRecordSize)) return "(none)";
        return record;
    }

    static std::vector<std::string> Texts(Screen* screen, int id) {
        std::vector<std::string> texts;
        for (int row = 0; row < ScrListGetCount(screen, id); ++row) texts.push_back(TextAt(screen, id, row));
        return texts;
    }

    // A list row's rectangle in the list's client area.
    static RECT RowRect(Screen* screen, int id, int row) {
        RECT rect{};
        SendMessage(WindowOf(screen, id), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // The desktop point in the middle of a list row.
    static POINT RowPoint(Screen* screen, int id, int row) {
        const RECT rect = RowRect(screen, id, row);
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(WindowOf(screen, id), &point);
        return point;
    }

    int m_opened = 0;
};

}  // namespace lists
