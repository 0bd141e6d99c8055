#pragma once

#include <QString>

// Localisable texts shared by several windows; each is looked up on every use (Localizable).
namespace kCommonStrings {

QString kCantFindHelp(const QString &language = {});
QString kCantFindHelpExpl(const QString &language = {});
QString kCancel(const QString &language = {});
QString kOpenInWebMsg(const QString &language = {});
QString kOpenInWeb(const QString &language = {});
QString kOK(const QString &language = {});
QString kIf(const QString &language = {});
QString kAny(const QString &language = {});
QString kAll(const QString &language = {});
QString kDays(const QString &language = {});
QString kUnableToCreateDatabase(const QString &language = {});
QString kUnableToMakeDatabaseMSG(const QString &language = {});

} // namespace kCommonStrings
