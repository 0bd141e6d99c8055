#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

// The program's own Core Foundation: reference-counted objects (strings, URLs, bundles, arrays,
// dictionaries, numbers, data, booleans, dates) behind 32-bit references into a table of this
// layer. Every call checks the reference it is given (0, a released or an unknown reference, or
// one of the wrong type) and every index, range and buffer size, and throws rather than touch
// anything outside an object. Used from the main thread only, like the system it stands in for.

using CFTypeRef = quint32;
using CFTypeID = quint32;
using CFIndex = qint32;
using CFOptionFlags = quint32;
using CFAllocatorRef = quint32;
using CFHashCode = quint32;
using CFStringEncoding = quint32;

constexpr CFAllocatorRef kCFAllocatorDefault = 0;

struct CFRange {
    CFIndex location = 0;
    CFIndex length = 0;
};

using CFRetainCallBack = CFTypeRef (*)(CFAllocatorRef allocator, CFTypeRef value);
using CFReleaseCallBack = void (*)(CFAllocatorRef allocator, CFTypeRef value);
using CFCopyDescriptionCallBack = CFTypeRef (*)(CFTypeRef value);
using CFEqualCallBack = bool (*)(CFTypeRef value1, CFTypeRef value2);
using CFHashCallBack = CFHashCode (*)(CFTypeRef value);
using CFDictionaryApplierFunction = void (*)(CFTypeRef key, CFTypeRef value, qintptr context);

// The callback records a collection is created with; a null record (or a null entry) means the
// collection stores its values as plain numbers and compares them by value.
struct CFArrayCallBacks {
    qint32 version = 0;
    CFRetainCallBack retain = nullptr;
    CFReleaseCallBack release = nullptr;
    CFCopyDescriptionCallBack copyDescription = nullptr;
    CFEqualCallBack equal = nullptr;
};

struct CFDictionaryKeyCallBacks {
    qint32 version = 0;
    CFRetainCallBack retain = nullptr;
    CFReleaseCallBack release = nullptr;
    CFCopyDescriptionCallBack copyDescription = nullptr;
    CFEqualCallBack equal = nullptr;
    CFHashCallBack hash = nullptr;
};

using CFDictionaryValueCallBacks = CFArrayCallBacks;

// The File Manager's reference record: the item's absolute path with the device and inode it
// had when the record was made, so that a moved or replaced item is noticed on use.
struct FSRefRecord {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
};

enum CFURLPathStyle : CFIndex { kCFURLPOSIXPathStyle = 0, kCFURLHFSPathStyle = 1, kCFURLWindowsPathStyle = 2 };

enum : CFStringEncoding {
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingUTF8 = 0x08000100,
};

enum : CFOptionFlags {
    kCFCompareCaseInsensitive = 1,
    kCFCompareBackwards = 4,
    kCFCompareNumerically = 64,
};

enum CFComparisonResult : CFIndex { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 };

enum CFNumberType : CFIndex {
    kCFNumberSInt8Type = 1,
    kCFNumberSInt16Type = 2,
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6,
    kCFNumberCharType = 7,
    kCFNumberShortType = 8,
    kCFNumberIntType = 9,
    kCFNumberLongType = 10,
    kCFNumberLongLongType = 11,
    kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13,
    kCFNumberCFIndexType = 14,
    kCFNumberNSIntegerType = 15,
    kCFNumberCGFloatType = 16,
    kCFNumberMaxType = 16,
};

enum : CFOptionFlags { kCFPropertyListImmutable = 0 };

namespace CFSystem {

// A size or count as a CFIndex; one that does not fit raises OutOfBoundsException.
CFIndex ToCFIndex(qint64 value, const char *place);

// Objects

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
bool CFEqual(CFTypeRef object1, CFTypeRef object2);
CFHashCode CFHash(CFTypeRef object);
// A new string that the caller owns.
CFTypeRef CFCopyDescription(CFTypeRef object);

// How many objects made by callers are alive (objects the system keeps for itself, such as
// the main bundle and the two booleans, are not counted): tests check that it comes back.
int LiveObjectCount();
bool IsLive(CFTypeRef object);

CFTypeID CFStringGetTypeID();
CFTypeID CFDataGetTypeID();
CFTypeID CFBooleanGetTypeID();
CFTypeID CFURLGetTypeID();
CFTypeID CFBundleGetTypeID();
CFTypeID CFNumberGetTypeID();
CFTypeID CFDateGetTypeID();
CFTypeID CFArrayGetTypeID();
CFTypeID CFDictionaryGetTypeID();
CFTypeID CFNullGetTypeID();

// The null object: a system-kept object of a type that has no wrapper class.
CFTypeRef kCFNull();

// Strings. Character buffers hold UTF-16 units in the machine's byte order.

CFTypeRef CFStringCreateWithCharacters(CFAllocatorRef allocator, const QByteArray &chars, CFIndex numChars);
CFTypeRef CFStringCreateCopy(CFAllocatorRef allocator, CFTypeRef string);
CFTypeRef CFStringCreateWithSubstring(CFAllocatorRef allocator, CFTypeRef string, CFRange range);
CFTypeRef CFStringCreateMutable(CFAllocatorRef allocator, CFIndex maxLength);
CFTypeRef CFStringCreateMutableCopy(CFAllocatorRef allocator, CFIndex maxLength, CFTypeRef string);
CFIndex CFStringGetLength(CFTypeRef string);
// Writes the text and a terminator into the first bufferSize bytes of buffer; false when it
// does not fit or the encoding cannot hold the text.
bool CFStringGetCString(CFTypeRef string, QByteArray &buffer, CFIndex bufferSize, CFStringEncoding encoding);
CFComparisonResult CFStringCompare(CFTypeRef string1, CFTypeRef string2, CFOptionFlags options);
void CFStringAppend(CFTypeRef mutableString, CFTypeRef appended);
void CFStringCapitalize(CFTypeRef mutableString, CFTypeRef locale);
void CFStringDelete(CFTypeRef mutableString, CFRange range);
void CFStringInsert(CFTypeRef mutableString, CFIndex index, CFTypeRef inserted);
void CFStringLowercase(CFTypeRef mutableString, CFTypeRef locale);
void CFStringUppercase(CFTypeRef mutableString, CFTypeRef locale);
void CFStringPad(CFTypeRef mutableString, CFTypeRef padString, CFIndex length, CFIndex indexIntoPad);
void CFStringTrim(CFTypeRef mutableString, CFTypeRef trimString);
void CFStringTrimWhitespace(CFTypeRef mutableString);
// The text of a string, for the layer's own use and tests.
QString StringText(CFTypeRef string);

// The callbacks of the collections the system makes itself: a count on each value, values
// compared, hashed and described by content.
const CFArrayCallBacks *kCFTypeArrayCallBacks();
const CFDictionaryKeyCallBacks *kCFTypeDictionaryKeyCallBacks();
const CFDictionaryValueCallBacks *kCFTypeDictionaryValueCallBacks();

// Arrays. A block of values holds reference i at byte offset 4 * i.

CFTypeRef CFArrayCreate(CFAllocatorRef allocator, const QByteArray *values, CFIndex numValues,
                        const CFArrayCallBacks *callBacks);
CFTypeRef CFArrayCreateMutable(CFAllocatorRef allocator, CFIndex capacity, const CFArrayCallBacks *callBacks);
CFTypeRef CFArrayCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity, CFTypeRef array);
CFIndex CFArrayGetCount(CFTypeRef array);
CFTypeRef CFArrayGetValueAtIndex(CFTypeRef array, CFIndex index);
void CFArrayGetValues(CFTypeRef array, CFRange range, QByteArray &values);
void CFArrayAppendValue(CFTypeRef array, CFTypeRef value);
void CFArrayInsertValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value);
void CFArraySetValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value);
void CFArrayRemoveValueAtIndex(CFTypeRef array, CFIndex index);
void CFArrayRemoveAllValues(CFTypeRef array);
void CFArrayExchangeValuesAtIndices(CFTypeRef array, CFIndex index1, CFIndex index2);

// Dictionaries

CFTypeRef CFDictionaryCreate(CFAllocatorRef allocator, const QByteArray *keys, const QByteArray *values,
                             CFIndex numValues, const CFDictionaryKeyCallBacks *keyCallBacks,
                             const CFDictionaryValueCallBacks *valueCallBacks);
CFTypeRef CFDictionaryCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                    const CFDictionaryKeyCallBacks *keyCallBacks,
                                    const CFDictionaryValueCallBacks *valueCallBacks);
CFTypeRef CFDictionaryCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity, CFTypeRef dictionary);
CFIndex CFDictionaryGetCount(CFTypeRef dictionary);
// The value under the key, 0 when there is none.
CFTypeRef CFDictionaryGetValue(CFTypeRef dictionary, CFTypeRef key);
bool CFDictionaryContainsKey(CFTypeRef dictionary, CFTypeRef key);
// Fills either block (each may be null) with the keys and values, pair i at byte offset 4 * i;
// a block shorter than the dictionary needs raises.
void CFDictionaryGetKeysAndValues(CFTypeRef dictionary, QByteArray *keys, QByteArray *values);
void CFDictionarySetValue(CFTypeRef dictionary, CFTypeRef key, CFTypeRef value);
// A missing key changes nothing.
void CFDictionaryRemoveValue(CFTypeRef dictionary, CFTypeRef key);
void CFDictionaryRemoveAllValues(CFTypeRef dictionary);
void CFDictionaryApplyFunction(CFTypeRef dictionary, CFDictionaryApplierFunction applier, qintptr context);

// Numbers. A number keeps the canonical form of the type it was made as: 8, 16, 32 and 64-bit
// integers, 32 and 64-bit floating point; value blocks hold that form in the machine's byte
// order.

// 0 for a type outside 1 to kCFNumberMaxType; a value block shorter than the type raises.
CFTypeRef CFNumberCreate(CFAllocatorRef allocator, CFIndex type, const QByteArray &value);
CFNumberType CFNumberGetType(CFTypeRef number);
CFIndex CFNumberGetByteSize(CFTypeRef number);
bool CFNumberIsFloatType(CFTypeRef number);
// Writes the number as the requested type into the block; false when that loses anything (the
// nearest value is written: fractions cut, ends held, NaN as 0).
bool CFNumberGetValue(CFTypeRef number, CFIndex type, QByteArray &value);
CFComparisonResult CFNumberCompare(CFTypeRef number1, CFTypeRef number2, void *context);
// The value as a double, for the layer's own use and tests.
double NumberValue(CFTypeRef number);

// Data

CFTypeRef CFDataCreate(CFAllocatorRef allocator, const QByteArray &bytes);
// The first length bytes of the block, which must hold them.
CFTypeRef CFDataCreate(CFAllocatorRef allocator, const QByteArray &bytes, CFIndex length);
CFTypeRef CFDataCreateMutable(CFAllocatorRef allocator, CFIndex capacity);
CFTypeRef CFDataCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity, CFTypeRef data);
CFIndex CFDataGetLength(CFTypeRef data);
// Copies the range, which must lie within the data, into the start of the buffer.
void CFDataGetBytes(CFTypeRef data, CFRange range, QByteArray &buffer);
void CFDataAppendBytes(CFTypeRef data, const QByteArray &bytes, CFIndex length);
void CFDataDeleteBytes(CFTypeRef data, CFRange range);
// Added bytes are zero.
void CFDataSetLength(CFTypeRef data, CFIndex length);
void CFDataIncreaseLength(CFTypeRef data, CFIndex extraLength);
// The range is replaced by the first newLength bytes of newBytes.
void CFDataReplaceBytes(CFTypeRef data, CFRange range, const QByteArray &newBytes, CFIndex newLength);

// Booleans and dates. A date is a number of seconds from 1 January 2001, 00:00 UTC.

CFTypeRef kCFBooleanTrue();
CFTypeRef kCFBooleanFalse();
bool CFBooleanGetValue(CFTypeRef boolean);
CFTypeRef CFDateCreate(CFAllocatorRef allocator, double absoluteTime);
double CFDateGetAbsoluteTime(CFTypeRef date);

// Property lists, XML or binary: the root object, a new reference the caller owns, with
// immutable containers. Anything malformed answers 0 and a new string with the reason in
// *errorString (when given). Only kCFPropertyListImmutable is offered.
CFTypeRef CFPropertyListCreateFromXMLData(CFAllocatorRef allocator, CFTypeRef xmlData, CFOptionFlags mutabilityOption,
                                          CFTypeRef *errorString);

// URLs

CFTypeRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFTypeRef filePath, CFIndex pathStyle,
                                        bool isDirectory);
// 0 when the record no longer names the item it was made for.
CFTypeRef CFURLCreateFromFSRef(CFAllocatorRef allocator, const FSRefRecord *fsRef);
// false when the URL's item does not exist.
bool CFURLGetFSRef(CFTypeRef url, FSRefRecord *fsRef);
// The URL's text ("file:///..."), a string the URL keeps.
CFTypeRef CFURLGetString(CFTypeRef url);
QString URLPath(CFTypeRef url);

// Bundles. A bundle is a folder with a Resources and a PlugIns folder; the main bundle is
// <prefix>/share/sitemarq beside the <prefix>/bin that holds the running program.

CFTypeRef CFBundleGetMainBundle();
// The bundle that the program at executablePath would have as its main bundle.
QString MainBundleFolderFor(const QString &executablePath);
// For tests: the folder the main bundle stands for from now on; empty restores the one beside
// the running program. The main bundle keeps its reference.
void SetMainBundleFolder(const QString &root);
CFTypeRef CFBundleCreate(CFAllocatorRef allocator, CFTypeRef bundleURL);
CFTypeRef CFBundleGetBundleWithIdentifier(CFTypeRef bundleID);
CFTypeRef CFBundleCopyResourcesDirectoryURL(CFTypeRef bundle);
CFTypeRef CFBundleCopyBuiltInPlugInsURL(CFTypeRef bundle);
// Tries the exact name first, then one that differs only in letter case.
CFTypeRef CFBundleCopyResourceURL(CFTypeRef bundle, CFTypeRef resourceName, CFTypeRef resourceType,
                                  CFTypeRef subDirName);
CFTypeRef CFBundleCopyResourceURLsOfType(CFTypeRef bundle, CFTypeRef resourceType, CFTypeRef subDirName);

// A bundle's other places. Executables lie in its "bin" folder, named in Info.json under
// "CFBundleExecutable"; the main bundle's executable is the running program, its auxiliary
// executables lie beside it. The framework and support folders are answered whether they exist
// or not.
CFTypeRef CFBundleCopyExecutableURL(CFTypeRef bundle);
CFTypeRef CFBundleCopyAuxiliaryExecutableURL(CFTypeRef bundle, CFTypeRef executableName);
CFTypeRef CFBundleCopyPrivateFrameworksURL(CFTypeRef bundle);
CFTypeRef CFBundleCopySharedFrameworksURL(CFTypeRef bundle);
CFTypeRef CFBundleCopySharedSupportURL(CFTypeRef bundle);
CFTypeRef CFBundleCopySupportFilesDirectoryURL(CFTypeRef bundle);
CFTypeRef CFBundleCopyBundleURL(CFTypeRef bundle);

// The string under key in the table: Resources/<language>.lproj/<table>.strings.json (a JSON
// object of texts) for the user's languages and then the development region, else
// Resources/<table>.strings.json. Not found: value when it is not empty, else the key.
CFTypeRef CFBundleCopyLocalizedString(CFTypeRef bundle, CFTypeRef key, CFTypeRef value, CFTypeRef tableName);
// Strings the bundle keeps, 0 when Info.json declares none.
CFTypeRef CFBundleGetDevelopmentRegion(CFTypeRef bundle);
CFTypeRef CFBundleGetIdentifier(CFTypeRef bundle);
// The four-character codes of "CFBundlePackageType" and "CFBundleSignature" as numbers, the
// first character in the high byte; '????' for one that is not declared.
void CFBundleGetPackageInfo(CFTypeRef bundle, quint32 *packageType, quint32 *packageCreator);
// "CFBundleVersion" as a version number: major (two decimal digits) in the high byte, minor
// and bug-fix digits, the stage (0x20 development, 0x40 alpha, 0x60 beta, 0x80 release) and
// the pre-release revision; 0 when it is not of that form.
quint32 CFBundleGetVersionNumber(CFTypeRef bundle);

// The path of this layer's own framework bundle, which exports the boolean constants as data.
QString FrameworkBundlePath();
// Exported data of a loaded bundle: where the named datum lies and how many bytes it holds;
// nullptr when the bundle exports none of that name. Only the framework bundle exports any:
// "kCFBooleanTrue" and "kCFBooleanFalse", each a cell holding the constant's reference.
const void *CFBundleGetDataPointerForName(CFTypeRef bundle, CFTypeRef symbolName, qsizetype *size = nullptr);

} // namespace CFSystem
