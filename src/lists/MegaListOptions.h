#pragma once

#include <QStringList>

#include <memory>

// The fixed options of one list column. Held by reference: changing the texts after handing
// the options to a list changes what its next popup offers.
class MegaListOptions {
public:
    MegaListOptions() = default;
    explicit MegaListOptions(const QStringList &options) : Options(options) {}

    QStringList Options;
};

using MegaListOptionsRef = std::shared_ptr<MegaListOptions>;
