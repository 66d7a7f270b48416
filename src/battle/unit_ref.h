#pragma once
#include <cstdint>

class UnitObject;

// A reference to a battle unit that turns empty once the unit's object is destroyed,
// so no routine, cell or skill ever reaches a unit that is gone.
class UnitRef {
public:
    UnitRef() = default;
    UnitRef(const UnitObject* unit);  // NOLINT: set from a unit pointer as a plain reference would be
    UnitObject* get() const;
    UnitObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const UnitRef& o) const { return serial_ == o.serial_; }
    uint64_t Serial() const { return serial_; }
    void Reset() { serial_ = 0; }

private:
    uint64_t serial_ = 0;
};
