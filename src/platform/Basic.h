#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <QVariant>

// The framework's text functions. Positions count from 1 and count characters (code points),
// not UTF-16 units; searches ignore letter case; a position past the end never throws.
namespace Basic {

int Len(const QString &s);
QString Left(const QString &s, int count);
QString Right(const QString &s, int count);
// From character `start` (1-based) to the end, or `count` characters; start < 1 counts as 1.
QString Mid(const QString &s, int start);
QString Mid(const QString &s, int start, int count);

// 1-based position of the first `find` at or after `start`, ignoring case; 0 when absent
// or when `find` is empty.
int InStr(const QString &s, const QString &find);
int InStr(int start, const QString &s, const QString &find);
// The same, with letter case significant.
int InStrB(const QString &s, const QString &find);

// Fields separated by `separator` (case-insensitive). An empty text has one empty field.
int CountFields(const QString &s, const QString &separator);
// Field `index` (1-based); an empty text for an index outside 1 to CountFields.
QString NthField(const QString &s, const QString &separator, int index);

QString Replace(const QString &s, const QString &find, const QString &with);
QString ReplaceAll(const QString &s, const QString &find, const QString &with);
QString ReplaceLineEndings(const QString &s, const QString &lineEnd);

QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);
QString Uppercase(const QString &s);
QString Lowercase(const QString &s);
QString Titlecase(const QString &s);

// Case-insensitive text equality, as every comparison of names in the program.
bool SameText(const QString &a, const QString &b);
// -1, 0 or 1, letter case ignored.
int StrComp(const QString &a, const QString &b);

// The leading number of the text, as the framework's Val: "12abc" gives 12, "abc" gives 0.
double Val(const QString &s);
QString Str(double value);
// Whether the whole text is one decimal number: blanks around it, a sign, digits with at most one
// point, an exponent ("12", " -3.5 ", "1e6", ".5"), as the framework's numeric test. An empty
// text is not a number.
bool IsNumeric(QStringView s);
// The same test on UTF-8 text, giving the number when it is one.
bool ReadNumber(QByteArrayView utf8, double &value);
QString Chr(uint codePoint);
uint Asc(const QString &s);

// The framework's type codes of a variant: 0 nothing, 2 integer, 3 64-bit integer, 5 double,
// 7 date, 8 text, 9 object, 11 Boolean.
enum TypeCode { TypeNil = 0, TypeInteger = 2, TypeInt64 = 3, TypeDouble = 5, TypeDate = 7,
                TypeString = 8, TypeObject = 9, TypeBoolean = 11 };
int VarType(const QVariant &value);

// The program's line end in composed messages and trails: a single carriage return.
inline const QString EndOfLine = QStringLiteral("\r");

} // namespace Basic
