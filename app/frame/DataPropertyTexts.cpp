/*
 * Turns one data record into the rows of a property pane, as finished text in three groups.
 * BuildDataProperties asks a row function for the values of a group, and MakeGroup joins them by
 * position with the row ids of GroupTable, so both sides must keep the same order and length.
 * Without a record, the same table gives a grid of names alone. Names and unit words come through
 * the callbacks in PropertyTextSources; dates and decimal signs come from a locale object that
 * lives for one build. The copy and test functions at the end read only the finished grid.
 */
#include "app/frame/DataPropertyTexts.h"

#include "app/core/DataFile.h"
#include "app/core/DialogNumbers.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace zy {

namespace {

// The user's locale for this text only.
class TextLocale {
public:
    // newlocale gives a zero handle for a name the system does not know, so an unknown locale
    // falls back to "C" and its point. The handle is used only through the _l functions, which
    // leaves the locale of the process alone.
    explicit TextLocale(const std::string& name) {
        m_locale = newlocale(LC_ALL_MASK, name.c_str(), locale_t(0));
        if (m_locale == locale_t(0)) m_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    }
    ~TextLocale() {
        // freelocale must not be given a zero handle, which is what remains if even "C" could not
        // be created.
        if (m_locale != locale_t(0)) freelocale(m_locale);
    }
    // The object owns its handle; a copy would free it a second time.
    TextLocale(const TextLocale&) = delete;
    TextLocale& operator=(const TextLocale&) = delete;

    // The sign is a string because a locale may use one of several bytes. A missing or empty sign
    // becomes a point.
    std::string Decimal() const {
        const char* radix = m_locale != locale_t(0) ? nl_langinfo_l(RADIXCHAR, m_locale) : ".";
        return radix != nullptr && *radix != '\0' ? radix : ".";
    }
    // printf of one floating value in the C locale, its point replaced by the locale's decimal sign.
    std::string Fixed(const char* format, double value) const {
        // snprintf follows the numeric locale of the program, so the replacement relies on that
        // one writing a point. With a comma as the sign, 12.5 under "%.2f" is first "12.50" and
        // then "12,50". Text past 63 characters is cut.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        std::string text = buffer;
        if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, Decimal());
        return text;
    }
    std::string ShortDate(const std::tm& time) const {
        char buffer[128];
        // strftime_l returns 0 if the date does not fit, and the contents of the buffer are then
        // undefined; building the string from n gives empty text in that case.
        const std::size_t n = strftime_l(buffer, sizeof buffer, "%x", &time, m_locale);
        return std::string(buffer, n);
    }

private:
    locale_t m_locale = locale_t(0);
};

// The values go straight into a C variable argument list: pass numbers and char pointers that
// match the pattern, not std::string. Results longer than 255 characters are cut.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// The parameter list's text of an exposure row is padded into columns for the list ("    1/64   ND
// 50.0%   Gain x1"): on one line of proportional type the blanks before it only push its end out of
// the pane. The columns keep two blanks between them.
std::string ExposureText(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    std::string shown;
    std::size_t at = text.find_first_not_of(blanks);
    while (at != std::string::npos) {
        const std::size_t gap = text.find_first_of(blanks, at);
        shown += text.substr(at, gap == std::string::npos ? std::string::npos : gap - at);
        const std::size_t next = gap == std::string::npos ? gap : text.find_first_not_of(blanks, gap);
        // A single blank stays one and a longer run becomes two, so "  1/64   ND 50.0% " ends as
        // "1/64  ND 50.0%". Blanks at the end add nothing, because no further word is found after
        // them.
        if (next != std::string::npos) shown += next - gap > 1 ? "  " : " ";
        at = next;
    }
    return shown;
}

// The order of ids here is the contract with DataRows, ConditionRows and InstrumentRows, which
// return 7, 11 and 3 values in exactly this order. A row added or moved here needs the same change
// there, or values appear beside the wrong names.
const std::vector<std::pair<int, std::vector<int>>>& GroupTable() {
    static const std::vector<std::pair<int, std::vector<int>>> table{
        {res::IDS_PROP_GROUP_DATA,
         {res::IDS_PROP_DATA_KIND, res::IDS_PROP_DATE_TIME, res::IDS_PROP_DATA_SIZE,
          res::IDS_PROP_WORKING_SIZE, res::IDS_PROP_INVALID_PIXELS, res::IDS_PROP_REFLECTANCE,
          res::IDS_PROP_IMAGE_CORRECTION}},
        {res::IDS_PROP_GROUP_CONDITION,
         {res::IDS_PROP_LENS, res::IDS_PROP_FOCUS, res::IDS_PROP_SYNC, res::IDS_PROP_EXPOSURE_MODE,
          res::IDS_PROP_SHUTTER, res::IDS_PROP_AREA, res::IDS_PROP_USER_CALIBRATION,
          res::IDS_PROP_INTEGRATION, res::IDS_PROP_FILTER, res::IDS_PROP_SMEAR, res::IDS_PROP_OPTION}},
        {res::IDS_PROP_GROUP_INSTRUMENT, {res::IDS_MODEL, res::IDS_SERIAL_NUMBER, res::IDS_PROP_FIRMWARE}},
    };
    return table;
}

// An unset callback gives empty text instead of the exception that calling an empty std::function
// throws.
std::string Text(const PropertyTextSources& sources, int id) {
    return sources.text ? sources.text(id) : std::string();
}

// The unit texts carry the space they need after a number ("%d%s" elsewhere); here a space is in the
// pattern already.
std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Three sizes have a text of their own; another size, such as 500, is shown as its digits.
std::string SizeText(const PropertyTextSources& s, int size) {
    switch (size) {
    case 196:
        return Text(s, res::IDS_SIZE_196);
    case 490:
        return Text(s, res::IDS_SIZE_490);
    case 980:
        return Text(s, res::IDS_SIZE_980);
    default:
        return std::to_string(size);
    }
}

// An id from a small table, or the number itself for a code the table does not list.
std::string Coded(const PropertyTextSources& s, int code, std::initializer_list<int> ids) {
    // The code is the position in the list, so the order of ids at each call matters. With five
    // ids, code 4 gives the last text, while 5 and -1 are printed as numbers.
    if (code >= 0 && code < static_cast<int>(ids.size())) return Text(s, *(ids.begin() + code));
    return std::to_string(code);
}

// Channel 0 is Y and 1 is X here, unlike the filter pair in ConditionRows, which counts X, Y, Z.
std::string ChannelText(const PropertyTextSources& s, int channel) {
    switch (channel) {
    case 0:
        return Text(s, res::IDS_QUANTITY_Y);
    case 1:
        return Text(s, res::IDS_QUANTITY_X);
    case 2:
        return Text(s, res::IDS_QUANTITY_Z);
    default:
        return {};
    }
}

std::vector<std::string> DataRows(const DataRecord& r, const PropertyTextSources& s,
                                  const TextLocale& locale) {
    std::string kind;
    switch (r.kind) {
    case 1:
        kind = Text(s, res::IDS_KIND_MEASURED);
        break;
    case 2:
        kind = Text(s, res::IDS_KIND_IMPORTED);
        break;
    case 3:
        kind = Text(s, res::IDS_KIND_CSV);
        break;
    // An unknown kind leaves the first row empty, and HasPropertyText then reports the grid as
    // having no text.
    default:
        break;
    }
    std::tm date{};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2. Only
    // the date follows the locale; the time is put together from the plain numbers.
    date.tm_year = r.year - 1900;
    date.tm_mon = r.month - 1;
    date.tm_mday = r.day;
    date.tm_hour = r.hour;
    date.tm_min = r.minute;
    date.tm_sec = r.second;
    // a file without a known date (an import's) shows none, as the data list does
    const std::string when =
        r.HasKnownDateTime() ? locale.ShortDate(date) + " " + Format("%d:%d:%d", r.hour, r.minute, r.second)
                             : std::string();
    const DataSettingsRecord& d = r.dataSettings;
    // "Off" stands unless the exclusion is switched on and the channel is one that ChannelText can
    // name. Channel 1 with a threshold of 5 gives the X text followed by " : 5.00%".
    std::string exclusion = Text(s, res::IDS_OFF);
    if (d.invalidPixelExclusion != 0 && d.channel >= 0 && d.channel <= 2)
        exclusion = ChannelText(s, d.channel) + " : " + locale.Fixed("%.2f", d.invalidPixelThreshold) + "%";
    return {kind,
            when,
            SizeText(s, r.size),
            SizeText(s, d.dataSize),
            exclusion,
            locale.Fixed("%.2f", d.reflectance),
            Text(s, d.imageCorrection == 1 ? res::IDS_ON : res::IDS_OFF)};
}

std::vector<std::string> ConditionRows(const DataRecord& r, const PropertyTextSources& s,
                                       const TextLocale& locale) {
    const MeasureCondition& c = r.measureCondition;
    const std::string decimal = locale.Decimal();
    // The callback takes the decimal sign as one char, so a sign of several bytes is passed as a
    // point.
    std::string focus = s.focusText
                            ? s.focusText(c.focusIndex, c.lens, decimal.size() == 1 ? decimal[0] : '.')
                            : std::string();
    std::string exposure;
    // Kind 2 carries its shutter text in the record, converted to UTF-8 here. The others get it
    // from the callback, whose first argument is 5 for sync mode 1 and otherwise 4. Without a
    // callback the row stays empty.
    if (r.kind == 2)
        exposure = ArchiveTextCodec::ToUtf8(r.shutterText);
    else if (s.exposureText)
        exposure = s.exposureText(c.syncMode == 1 ? 5 : 4, c.exposureRow, c.syncFrequency, r.instrumentModel);
    exposure = ExposureText(exposure);
    // The type counts only when the calibration flag is set. A type outside 1 to 4 is shown as its
    // number.
    std::string calibration = Text(s, res::IDS_NONE);
    if (c.userCalibration != 0) {
        switch (r.userCalibrationType) {
        case 1:
            calibration = Text(s, res::IDS_USERCAL_SINGLE);
            break;
        case 2:
            calibration = Text(s, res::IDS_USERCAL_MULTI3);
            break;
        case 3:
            calibration = Text(s, res::IDS_USERCAL_MULTI4);
            break;
        case 4:
            calibration = Text(s, res::IDS_USERCAL_GAMUT);
            break;
        default:
            calibration = std::to_string(r.userCalibrationType);
            break;
        }
    }
    // One value per id of the condition group, in table order. Sync mode 0 shows the off text,
    // another mode the frequency with four decimals, so 59.94 reads 59.9400. The filter pair is
    // looked at only when singleFilter is set.
    return {
        Coded(s, c.lens,
              {res::IDS_LENS_STANDARD, res::IDS_LENS_WIDE, res::IDS_LENS_TELEPHOTO, res::IDS_LENS_MACRO1,
               res::IDS_LENS_MACRO2}),
        focus,
        c.syncMode == 0 ? Text(s, res::IDS_SYNC_OFF) : locale.Fixed("%.4f", c.syncFrequency),
        Coded(s, c.exposureMode, {res::IDS_EXPOSURE_FIXED, res::IDS_EXPOSURE_AUTO, res::IDS_EXPOSURE_MULTI}),
        exposure,
        Format("(%d, %d)-(%d, %d)", c.areaLeft, c.areaTop, c.areaRight, c.areaBottom),
        calibration,
        Format("%d %s", c.accumulation, Trimmed(Text(s, res::IDS_TIMES)).c_str()),
        c.singleFilter == 0
            ? Text(s, res::IDS_FILTER_ALL)
            : Coded(s, c.filterPair, {res::IDS_QUANTITY_X, res::IDS_QUANTITY_Y, res::IDS_QUANTITY_Z}),
        Coded(s, c.correctionMode, {res::IDS_NONE, res::IDS_SMEAR_NORMAL, res::IDS_SMEAR_PRECISE}),
        Coded(s, r.recordOption,
              {res::IDS_OPTION_NONE, res::IDS_OPTION_1, res::IDS_OPTION_2, res::IDS_OPTION_3})};
}

std::vector<std::string> InstrumentRows(const DataRecord& r, const PropertyTextSources& s) {
    std::string version;
    FormatVersionNumber(r.instrumentVersion, version);
    return {Text(s, r.instrumentModel == 0   ? res::IDS_MODEL_NAME_0
                    : r.instrumentModel == 1 ? res::IDS_MODEL_NAME_1
                                             : res::IDS_MODEL_NAME_OTHER),
            std::to_string(r.instrumentSerial), version};
}

// A null value list gives rows with names only and false as their last field. The index is not
// checked and must be a position in GroupTable.
PropertyGroup MakeGroup(std::size_t index, const PropertyTextSources& s,
                        const std::vector<std::string>* values, bool emptyGrid) {
    const auto& [groupId, rowIds] = GroupTable()[index];
    PropertyGroup group{groupId, Text(s, groupId), {}};
    for (std::size_t i = 0; i < rowIds.size(); ++i) {
        int id = rowIds[i];
        // Only the grid built without a record swaps this id; a group left blank for an existing
        // record keeps the exposure mode name.
        if (emptyGrid && id == res::IDS_PROP_EXPOSURE_MODE) id = res::IDS_PROP_EXPOSURE;
        PropertyRow row{id, Text(s, id), {}, values != nullptr};
        // A value list shorter than the id list leaves the remaining rows empty.
        if (values != nullptr && i < values->size()) row.value = (*values)[i];
        group.rows.push_back(std::move(row));
    }
    return group;
}

} // namespace

PropertyGrid BuildEmptyProperties(const PropertyTextSources& sources) {
    PropertyGrid grid;
    for (std::size_t i = 0; i < GroupTable().size(); ++i)
        grid.push_back(MakeGroup(i, sources, nullptr, true));
    return grid;
}

PropertyGrid BuildDataProperties(const DataRecord* record, const PropertyTextSources& sources) {
    if (record == nullptr) return BuildEmptyProperties(sources);
    const TextLocale locale(sources.localeName);
    const std::vector<std::string> data = DataRows(*record, sources, locale);
    PropertyGrid grid;
    grid.push_back(MakeGroup(0, sources, &data, false));
    // For kind 3 the condition group is still added, without values, so the grid has the same
    // three groups in the same order for every record.
    if (record->kind != 3) {
        const std::vector<std::string> condition = ConditionRows(*record, sources, locale);
        grid.push_back(MakeGroup(1, sources, &condition, false));
    } else {
        grid.push_back(MakeGroup(1, sources, nullptr, false));
    }
    // Instrument values need both kind 1 and a serial number other than 0; otherwise the group
    // shows names only.
    if (record->kind == 1 && record->instrumentSerial != 0) {
        const std::vector<std::string> instrument = InstrumentRows(*record, sources);
        grid.push_back(MakeGroup(2, sources, &instrument, false));
    } else {
        grid.push_back(MakeGroup(2, sources, nullptr, false));
    }
    return grid;
}

// One line per group name and one per row, with a tab between name and value and CR LF at the end,
// so pasted text falls into two columns.
std::string PropertyCopyText(const PropertyGrid& grid) {
    std::string text;
    for (const PropertyGroup& group : grid) {
        text += group.name + "\r\n";
        for (const PropertyRow& row : group.rows)
            text += row.name + "\t" + row.value + "\r\n";
    }
    return text;
}

// Looks only at the first row of the first group, which DataRows fills with the kind. A grid from
// BuildEmptyProperties has no value there and gives false.
bool HasPropertyText(const PropertyGrid& grid) {
    return !grid.empty() && !grid.front().rows.empty() && !grid.front().rows.front().value.empty();
}

} // namespace zy
