#pragma once

#include "prefs/TransportableItem.h"

#include <utility>

// What the single-value classes share: a public Value of one type and their type code. Each
// class adds its element name, how it reads its element and how it writes it.
template <typename T, int Code>
class TransportableScalar : public TransportableItem {
public:
    static constexpr int kTypeCode = Code;

    TransportableScalar() = default;
    explicit TransportableScalar(T value)
        : Value(std::move(value))
    {
    }

    int Type() const override { return kTypeCode; }

    T Value{};
};
