#pragma once
// The user's profile as the fixed-width block that heads order sheets and
// requests: zero-terminated CP932 texts at fixed offsets. The profile keeps
// and copies the first 668 bytes; the order-header copies are 670 bytes wide.
#include <QString>

#include <array>
#include <cstddef>

class TProfileBlock {
public:
    static constexpr std::size_t kSize = 670;
    static constexpr std::size_t kProfileSize = 668;

    // Offsets and widths (terminator included).
    enum class Field {
        CustomerCode,   // 0 [7]
        Company,        // 7 [81]
        Tel,            // 88 [17]
        Fax,            // 105 [17]
        OrderDept,      // 122 [81]
        OrderPerson,    // 203 [81]
        DeliveryDept,   // 284 [81]
        DeliveryPerson, // 365 [81]
        EMail,          // 446 [76]
        EMail2,         // 522 [76]
        CustomerNo,     // 598 [9]
        UserCode,       // 607 [9]
        LoginId,        // 616 [51]
        SalesOffice,    // 667 [3]
    };
    static std::size_t offset(Field field);
    static std::size_t width(Field field);

    TProfileBlock() { clear(); }
    void clear() { bytes_.fill(0); }

    // A text longer than its field is cut at a character boundary.
    QString text(Field field) const;
    void setText(Field field, const QString &text);

    const std::array<char, kSize> &bytes() const { return bytes_; }
    std::array<char, kSize> &bytes() { return bytes_; }

    friend bool operator==(const TProfileBlock &, const TProfileBlock &) = default;

private:
    std::array<char, kSize> bytes_;
};
