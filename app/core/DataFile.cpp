/*
 * Reads, writes and enlarges data files made of a head, three square float planes and a tail of
 * settings, in a fixed field order that the reading and writing functions must keep alike. Load
 * fills a spare record and swaps it in only on success, so a failed load leaves the current record
 * as it was. Planes smaller than 980 are enlarged in memory, and the result goes back to disk
 * through m_writeBack. Load and Save call FinishWriteBack before anything else, since an earlier
 * write-back may still be pending. LoadDataFileHeader serves listings and stops after the head.
 */
#include "app/core/DataFile.h"
#include "app/core/FileSizeLimits.h"

#include "app/core/EvaluationConditionScaling.h"
#include "app/core/RecordHelpers.h"
#include "platform/BoundedFileRead.h"
#include "platform/LargeBuffer.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <exception>
#include <new>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

namespace {

constexpr std::int32_t kFirstFieldedVersion = 1100000;
constexpr std::int32_t kOddVersion = 1122867; // written without the correction fields

// Version 0 passes as well, and HasCorrectionFields then has it read without those fields. There
// is no upper limit: a higher version is read with the layout known here.
bool IsAcceptedVersion(std::int32_t version) {
    return version == 0 || version >= kFirstFieldedVersion;
}

// Both smaller sizes divide 980 exactly, by 2 and by 5, so enlarging can repeat each value a whole
// number of times.
bool IsStoredSize(std::int16_t size) {
    return size == 980 || size == 490 || size == 196;
}

// The comparison is strict, so version 1100000 itself has no correction fields either.
bool HasCorrectionFields(std::int32_t version) {
    return version > kFirstFieldedVersion && version != kOddVersion;
}

bool HasThresholdOfY(std::int32_t version) {
    return version >= DataRecord::kWrittenVersion && version != kOddVersion;
}

// Fields 1 to 10, all that listing a project reads.
struct DataHead {
    std::int32_t version = 0;
    std::int16_t kind = 0;
    std::u16string dataName;
    std::int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int16_t size = 0;
};

// The month indexes the table, so it must already be known to lie between 1 and 12;
// IsKnownDateTime tests it earlier in its chain of conditions. By the leap rule February has 29
// days in 2000 and 2024 but 28 in 1900.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// A day that its month does not have (30 February) is no date, rather than a day of the next month.
template <typename Fields> bool IsKnownDateTime(const Fields& r) {
    return r.year >= 1900 && r.month >= 1 && r.month <= 12 && r.day >= 1 &&
           r.day <= DaysInMonth(r.year, r.month) && r.hour >= 0 && r.hour <= 23 && r.minute >= 0 &&
           r.minute <= 59 && r.second >= 0 && r.second <= 59;
}

// A known date comes out with its weekday and day of the year filled in by gmtime_r. An unknown
// one gives a zeroed tm, recognisable by tm_mday 0, which no real date has.
template <typename Fields> void NormaliseDateTime(const Fields& record, std::tm& out) {
    if (!IsKnownDateTime(record)) {
        out = std::tm{};
        return;
    }
    std::tm t{};
    t.tm_year = record.year - 1900;
    t.tm_mon = record.month - 1;
    t.tm_mday = record.day;
    t.tm_hour = record.hour;
    t.tm_min = record.minute;
    t.tm_sec = record.second;
    // Calendar arithmetic only: no time zone or daylight saving may move the stored clock time.
    const std::time_t seconds = timegm(&t);
    std::tm normal{};
    if (seconds == std::time_t(-1) || gmtime_r(&seconds, &normal) == nullptr) {
        out = std::tm{};
        return;
    }
    out = normal;
}

void ReadHead(Archive& ar, DataHead& head) {
    head.version = ar.ReadInt32();
    if (!IsAcceptedVersion(head.version)) throw std::runtime_error("data file version refused");
    head.kind = ar.ReadInt16();
    head.dataName = ar.ReadString();
    head.year = ar.ReadInt16();
    head.month = ar.ReadInt16();
    head.day = ar.ReadInt16();
    head.hour = ar.ReadInt16();
    head.minute = ar.ReadInt16();
    head.second = ar.ReadInt16();
    head.size = ar.ReadInt16();
    // Checked before the size is used, so that size x size values are sure to fit the 980 x 980
    // slot they are read into.
    if (!IsStoredSize(head.size)) throw std::runtime_error("data file plane size refused");
}

// The name is moved out of head, so head should not be used for it afterwards. Call this before
// the planes and the tail are read: it makes room for the former and sets the version and size
// that ReadTail tests.
void ApplyHead(DataRecord& record, DataHead& head) {
    record.version = head.version;
    record.kind = head.kind;
    record.dataName = std::move(head.dataName);
    record.year = head.year;
    record.month = head.month;
    record.day = head.day;
    record.hour = head.hour;
    record.minute = head.minute;
    record.second = head.second;
    record.size = head.size;
    // A reduced plane is packed at the start of its slot; the rest of the slot reads as zeros.
    const std::size_t count = std::size_t(record.size) * std::size_t(record.size);
    // At 980 the three planes read next cover the whole buffer, so one of the right length is not
    // cleared first. At 490 they cover 240,100 of the 960,400 values in each slot, and old values
    // would remain in the rest.
    if (record.xyz.size() != 3 * DataRecord::kPlaneValues || count != DataRecord::kPlaneValues)
        record.xyz.assign(3 * DataRecord::kPlaneValues, 0.0f);
}

// Fields 14 to 35.
void ReadTail(Archive& ar, DataRecord& record) {
    record.instrumentModel = ar.ReadInt32();
    record.instrumentSerial = ar.ReadInt32();
    record.instrumentVersion = ar.ReadInt32();
    record.recordOption = ar.ReadInt16();
    record.userCalibrationType = ar.ReadInt16();
    record.shutterText = ar.ReadString();
    SerializeMeasureCondition(&record.measureCondition, ar);
    SerializeEvaluationCondition(ar, record.evaluationCondition);
    DataSettingsRecord& s = record.dataSettings;
    // The record may be reused from an earlier file, so fields that this version lacks must go
    // back to their defaults here instead of keeping that file's values.
    s = DataSettingsRecord{};
    s.dataSize = ar.ReadInt16();
    s.invalidPixelExclusion = ar.ReadInt16();
    s.channel = ar.ReadInt16();
    s.invalidPixelThreshold = ar.ReadFloat();
    s.reservedA = ar.ReadFloat();
    s.reservedB = ar.ReadFloat();
    s.reservedC = ar.ReadInt16();
    s.reflectance = ar.ReadFloat();
    if (HasCorrectionFields(record.version)) {
        s.imageCorrection = ar.ReadInt16();
        s.rows = ar.ReadInt16();
        s.columns = ar.ReadInt16();
        s.targetLengthVertical = ar.ReadFloat();
        s.targetLengthHorizontal = ar.ReadFloat();
    }
    if (HasThresholdOfY(record.version)) s.thresholdOfY = ar.ReadFloat();
    // Working planes are made at the data size from planes of size N: no other size can be made.
    if (!IsStoredSize(s.dataSize) || s.dataSize > record.size) throw std::runtime_error("data size refused");
}

// Takes the same steps as ReadInto, but from an archive. A refused head leaves the record
// untouched, while a failure in the planes or the tail leaves it partly overwritten.
void ReadBody(Archive& ar, DataRecord& record) {
    DataHead head;
    ReadHead(ar, head);
    ApplyHead(record, head);
    const std::size_t count = std::size_t(record.size) * std::size_t(record.size);
    for (int p = 0; p < 3; ++p)
        ar.ReadFloats(std::span<float>(record.Plane(p), count));
    ReadTail(ar, record);
}

// Reads exactly size bytes at offset; false at an early end or an error.
bool ReadAt(int fd, void* data, std::size_t size, off_t offset) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        // pread may deliver less than was asked for, so the loop advances by what came. A result
        // of 0 means that the file ended too soon.
        const ssize_t n = ::pread(fd, p, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

// Appends everything from offset to the end of the file.
bool ReadToEnd(int fd, std::vector<std::byte>& bytes, off_t offset) {
    // Earlier content is dropped but the vector's capacity stays, so one buffer can serve many
    // files.
    bytes.clear();
    std::byte chunk[65536];
    for (;;) {
        if (std::uintmax_t(offset) > kDataFileMaxBytes) return false; // grew past any data file
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), chunk, chunk + n);
        offset += n;
    }
}

// The n x n plane packed at the start of its 980 x 980 slot enlarged over the whole slot, each value
// repeated as EnlargePlane does, in place: from the last row up, a row's copies land at or after
// the place of every row still to be read, and the row itself is taken out first.
void EnlargePackedPlaneInSlot(float* slot, int n) {
    constexpr int edge = DataRecord::kPlaneEdge;
    // The factor is 2 for n = 490 and 5 for n = 196.
    const int factor = edge / n;
    float row[edge];
    // With n = 490, the last row is read from 489 x 490 = 239,610 and its two copies start at 978
    // x 980 = 958,440, far above the rows still waiting. Row 0 overlaps its own copies, which is
    // why it needs the separate row buffer. Going upwards from row 0 would overwrite row 1 before
    // it was read.
    for (int r = n - 1; r >= 0; --r) {
        std::copy_n(slot + std::size_t(r) * std::size_t(n), n, row);
        for (int i = factor - 1; i >= 0; --i) {
            float* out = slot + (std::size_t(factor) * std::size_t(r) + std::size_t(i)) * edge;
            // Value c fills the columns from factor x c on: with a factor of 5, value 3 goes to
            // columns 15 to 19.
            for (int c = 0; c < n; ++c)
                std::fill_n(out + std::size_t(factor) * std::size_t(c), factor, row[c]);
        }
    }
}

void WriteBody(Archive& ar, DataRecord& record) {
    if (!IsStoredSize(record.size) || record.xyz.size() < 3 * DataRecord::kPlaneValues)
        throw std::runtime_error("data planes cannot be written");
    // The fields after the planes first: a condition its writer refuses leaves nothing in the
    // caller's archive, and the planes are copied once.
    Archive tail = Archive::ForStoring();
    tail.WriteInt32(record.instrumentModel);
    tail.WriteInt32(record.instrumentSerial);
    tail.WriteInt32(record.instrumentVersion);
    tail.WriteInt16(record.recordOption);
    tail.WriteInt16(record.userCalibrationType);
    tail.WriteString(record.shutterText);
    SerializeMeasureCondition(&record.measureCondition, tail);
    SerializeEvaluationCondition(tail, record.evaluationCondition);
    const DataSettingsRecord& s = record.dataSettings;
    tail.WriteInt16(s.dataSize);
    tail.WriteInt16(s.invalidPixelExclusion);
    tail.WriteInt16(s.channel);
    tail.WriteFloat(s.invalidPixelThreshold);
    tail.WriteFloat(s.reservedA);
    tail.WriteFloat(s.reservedB);
    tail.WriteInt16(s.reservedC);
    tail.WriteFloat(s.reflectance);
    tail.WriteInt16(s.imageCorrection);
    tail.WriteInt16(s.rows);
    tail.WriteInt16(s.columns);
    tail.WriteFloat(s.targetLengthVertical);
    tail.WriteFloat(s.targetLengthHorizontal);
    tail.WriteFloat(s.thresholdOfY);

    const std::size_t count = std::size_t(record.size) * std::size_t(record.size);
    // The numbers in the head take 20 bytes, the name two bytes per character unit, and planes at
    // 980 take 11,524,800 bytes. Reserving the sum at once avoids moving the planes while the
    // archive grows.
    ar.Reserve(64 + 2 * record.dataName.size() + 3 * count * sizeof(float) + tail.Bytes().size());
    // The current layout is written whatever version was read, which is why the tail above holds
    // the correction fields and thresholdOfY without a version test. record.version itself is not
    // changed.
    ar.WriteInt32(DataRecord::kWrittenVersion);
    ar.WriteInt16(record.kind);
    ar.WriteString(record.dataName);
    ar.WriteInt16(record.year);
    ar.WriteInt16(record.month);
    ar.WriteInt16(record.day);
    ar.WriteInt16(record.hour);
    ar.WriteInt16(record.minute);
    ar.WriteInt16(record.second);
    ar.WriteInt16(record.size);
    for (int p = 0; p < 3; ++p)
        ar.WriteFloats(std::span<const float>(record.Plane(p), count));
    ar.WriteBytes(tail.Bytes());
}

} // namespace

DataRecord::DataRecord() {
    platform::AssignLarge(xyz, 3 * kPlaneValues);
    ResetEvaluationCondition(evaluationCondition);
}

// Leaves xyz empty to save a large allocation. Whoever uses this must supply the plane buffer, as
// SetDefaults does, before the planes are touched.
DataRecord::DataRecord(NoPlanes) {
    ResetEvaluationCondition(evaluationCondition);
}

// The archive's own mode decides the direction. Standard exceptions, including failed allocations,
// end here as a result of 0 with their text in reason. After a failed read the record may be
// partly overwritten, so don't pass one whose content must survive.
int SerializeDataFile(Archive& archive, DataRecord& record, std::string* reason) {
    try {
        if (archive.IsStoring())
            WriteBody(archive, record);
        else
            ReadBody(archive, record);
        return 1;
    } catch (const std::exception& e) {
        if (reason != nullptr) *reason = e.what();
        return 0;
    }
}

// The record's own construction gives the defaults.
DataFile::DataFile() {
    platform::AssignLarge(working, 3 * kPlaneValues);
}

DataFile::~DataFile() = default;

void DataFile::SetDefaults() {
    // Name and planes are moved out before the assignment below replaces the whole record. The
    // name thus outlasts a reset, and the plane memory can be zeroed and put back.
    std::u16string name = std::move(dataName);
    std::vector<float> planes = std::move(xyz);
    static_cast<DataRecord&>(*this) = DataRecord{NoPlanes{}};
    // The plane buffer is reused: one DataFile serves every file of a project.
    planes.assign(3 * kPlaneValues, 0.0f);
    xyz = std::move(planes);
    dataName = std::move(name);
}

// Goes further than SetDefaults by clearing the name, the path and the working planes too. A
// pending write-back and the spare record are left alone.
void DataFile::Recycle() {
    SetDefaults();
    dataName.clear();
    m_path.clear();
    working.assign(3 * kPlaneValues, 0.0f);
}

// The source must hold three full planes of kPlaneValues floats in a row, and xyz must already
// have its full length, because the copy does not grow it. A null pointer changes neither planes
// nor name, and size is not set here.
void DataFile::SetPlanes(const float* planes, std::u16string name) {
    if (planes == nullptr) return;
    std::copy(planes, planes + 3 * kPlaneValues, xyz.begin());
    dataName = std::move(name);
}

bool DataRecord::HasKnownDateTime() const {
    return IsKnownDateTime(*this);
}

void DataFile::GetDateTime(std::tm& out) const {
    NormaliseDateTime(*this, out);
}

// Expects six whole numbers separated by commas, with the year counted from 2000: "24,2,29,8,30,0"
// becomes 29 February 2024, 08:30:00. Blanks around the numbers are allowed. Text in another form,
// or a day that does not exist such as "23,2,29,8,30,0", sets all six fields to 0, the unknown
// date.
void DataFile::SetDateFromText(const std::string& text) {
    int values[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    bool wellFormed = true;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    };
    while (wellFormed && count < 6) {
        skipBlanks();
        bool negative = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
        const std::size_t digits = pos;
        long number = 0;
        // The limit stops a number after six digits, long before it could overflow. Digits left
        // over then fail the test for a comma or the end of the text.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && number < 100000)
            number = number * 10 + (text[pos++] - '0');
        skipBlanks();
        // Requires at least one digit, so an empty field or a lone sign is refused.
        wellFormed = pos > digits;
        values[count++] = static_cast<int>(negative ? -number : number);
        // The sixth number has no comma after it; the check after the loop demands that the text
        // ends there. When the comma is missing, pos may step past the end, but the loop stops
        // before using it again.
        if (count < 6) {
            wellFormed = wellFormed && pos < text.size() && text[pos] == ',';
            ++pos;
        }
    }
    wellFormed = wellFormed && count == 6 && pos == text.size();
    struct {
        int year, month, day, hour, minute, second;
    } parsed{values[0] + 2000, values[1], values[2], values[3], values[4], values[5]};
    if (!wellFormed || !IsKnownDateTime(parsed)) {
        year = month = day = hour = minute = second = 0;
        return;
    }
    year = static_cast<std::int16_t>(parsed.year);
    month = static_cast<std::int16_t>(parsed.month);
    day = static_cast<std::int16_t>(parsed.day);
    hour = static_cast<std::int16_t>(parsed.hour);
    minute = static_cast<std::int16_t>(parsed.minute);
    second = static_cast<std::int16_t>(parsed.second);
}

// Takes the values as given, without a validity check. A tm counts years from 1900 and months from
// 0, so tm_year 124 with tm_mon 1 is stored as 2024 and 2.
void DataFile::SetDateTime(const std::tm& local) {
    year = static_cast<std::int16_t>(local.tm_year + 1900);
    month = static_cast<std::int16_t>(local.tm_mon + 1);
    day = static_cast<std::int16_t>(local.tm_mday);
    hour = static_cast<std::int16_t>(local.tm_hour);
    minute = static_cast<std::int16_t>(local.tm_min);
    second = static_cast<std::int16_t>(local.tm_sec);
}

namespace {

// The buffer a whole file is collected in, grown once for a file at 980.
std::vector<std::byte> DataFileBuffer(DataFileWriteBack& writeBack) {
    // The buffer leaves the write-back here, and each caller hands it back, either through
    // ReturnBuffer or as the bytes given to Start.
    std::vector<std::byte> bytes = writeBack.TakeBuffer();
    try {
        platform::ReserveLarge(bytes, 3 * DataRecord::kPlaneValues * sizeof(float) + (std::size_t(1) << 16));
    } catch (const std::bad_alloc&) {
        // The archive grows as it must, and reports what it cannot get.
    }
    return bytes;
}

} // namespace

// Returns 0 when saved, 3 when the record cannot be serialized and 7 when the file cannot be
// written. Only the last is reported through m_systemErrorReport. m_path takes the new path in
// each case.
int DataFile::Save(const std::string& path) {
    FinishWriteBack();
    m_path = path;
    // The file's bytes are collected in the write-back's buffer: no fresh 11.5 MB for every save.
    Archive ar = Archive::ForStoring(DataFileBuffer(m_writeBack));
    const int serialized = SerializeDataFile(ar, *this);
    std::error_code ec;
    // The file is not touched unless serialization succeeded, so a record that cannot be written
    // does not cost the user the existing file.
    const bool saved = serialized == 1 && ArchiveFile::Save(path, ar, ec);
    m_writeBack.ReturnBuffer(ar.ReleaseBytes());
    if (serialized != 1) return 3;
    if (saved) return 0;
    // Whatever the reason (rights, a full disk, an I/O error), the user is told which file and why.
    if (m_systemErrorReport) m_systemErrorReport(path, ec);
    return 7;
}

// The report names the write-back's own path, which may differ from the file that Load or Save is
// about to handle. Both ignore the result and carry on, so this report is how a failed write-back
// becomes known.
int DataFile::FinishWriteBack() {
    std::error_code ec;
    if (m_writeBack.Finish(ec) != DataFileWriteBack::Outcome::Failed) return 0;
    if (m_systemErrorReport) m_systemErrorReport(m_writeBack.Path(), ec);
    return 7;
}

void DataFile::StartWriteBack(const std::string& path) {
    Archive ar = Archive::ForStoring(DataFileBuffer(m_writeBack));
    // A record that cannot be serialized is no error here: the file on disk simply keeps its
    // smaller planes.
    if (SerializeDataFile(ar, *this) != 1) {
        m_writeBack.ReturnBuffer(ar.ReleaseBytes());
        return;
    }
    m_writeBack.Start(path, ar.ReleaseBytes(), m_lastRead, m_writeBackNotice);
}

// On failure the record may be partly filled, so Load passes the spare one. The planes skip the
// archive and go straight to their slots, which saves holding them twice.
bool DataFile::ReadInto(const std::string& path, DataRecord& record) {
    static_assert(std::endian::native == std::endian::little, "planes are read straight into memory");
    std::error_code openError;
    const int fd = platform::OpenRegularFile(path, kDataFileMaxBytes, openError);
    if (fd < 0) {
        m_lastRefusal = FileRefusal::FromOpenError(openError);
        return false;
    }
    struct stat st {};
    // Taken from the open descriptor instead of the path, so it identifies the file whose bytes
    // are read here even if the path is replaced meanwhile. StartWriteBack passes it on.
    m_lastRead = ::fstat(fd, &st) == 0 ? FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}
                                       : FileIdentity{};
    // Anything that goes wrong from here on is the content's fault.
    m_lastRefusal = FileRefusal::Because(::lseek(fd, 0, SEEK_END) == 0 ? FileRefusal::Reason::Empty
                                                                       : FileRefusal::Reason::Damaged);
    // The refusal set above stands until the very end, where success clears it. The seek left the
    // file position at the end, which does no harm because the reads below are preads with offsets
    // of their own.
    bool ok = true;
    try {
        // The head, then the planes straight into the record, then the fields after them.
        DataHead head;
        std::size_t planesAt = 0;
        // A head normally fits in the first 4096 bytes. If ReadHead throws, perhaps because a long
        // name was cut off, the second round starts again from the beginning with 1 MiB.
        for (std::size_t want : {std::size_t(4096), std::size_t(1) << 20}) {
            if (!ok) break;
            m_fileBytes.resize(want);
            const ssize_t n = ::pread(fd, m_fileBytes.data(), want, 0);
            if (n < 0) {
                ok = false;
                break;
            }
            m_fileBytes.resize(std::size_t(n));
            Archive ar = Archive::ForLoading(std::move(m_fileBytes));
            try {
                ReadHead(ar, head);
                planesAt = ar.Position();
                m_fileBytes = ar.ReleaseBytes();
                break;
            } catch (const std::exception&) {
                m_fileBytes = ar.ReleaseBytes();
                // Fewer bytes than asked for means the archive already held the whole file, so a
                // larger read could not help.
                if (std::size_t(n) < want) ok = false;
            }
        }
        if (!ok || planesAt == 0) {
            ::close(fd);
            return false;
        }
        ApplyHead(record, head);
        const std::size_t count = std::size_t(record.size) * std::size_t(record.size);
        // The archive began at byte 0, so its position after the head is also the planes' place in
        // the file. At 490 each plane takes 960,400 bytes, and the tail starts 2,881,200 bytes
        // further on.
        off_t offset = off_t(planesAt);
        for (int p = 0; p < 3 && ok; ++p) {
            ok = ReadAt(fd, record.Plane(p), count * sizeof(float), offset);
            offset += off_t(count * sizeof(float));
        }
        ok = ok && ReadToEnd(fd, m_fileBytes, offset);
        if (ok) {
            Archive ar = Archive::ForLoading(std::move(m_fileBytes));
            try {
                ReadTail(ar, record);
            } catch (const std::exception&) {
                ok = false;
            }
            m_fileBytes = ar.ReleaseBytes();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is caught here so that the descriptor is still closed below. The
        // reason set before reading then stands.
        ok = false;
    }
    ::close(fd);
    if (ok) m_lastRefusal = {};
    return ok;
}

// Returns 1 when loaded and 0 otherwise, with the reason for a failed read in m_lastRefusal.
// m_path changes even if the load fails.
int DataFile::Load(const std::string& path) {
    FinishWriteBack();
    m_path = path;
    if (path.empty()) return 0;
    if (!m_spare) m_spare = std::make_unique<DataRecord>();
    if (!ReadInto(path, *m_spare)) return 0;
    const bool reduced = m_spare->size < kPlaneEdge;
    if (reduced) EnlargeDataRecord(*m_spare);
    // The previous record becomes the spare, so its plane memory serves the next load.
    // StartWriteBack must follow the swap, because it serializes this object.
    std::swap(static_cast<DataRecord&>(*this), *m_spare);
    // Stored at 980 from now on. The write and its wait for the disk run beside what follows the
    // load; a failed write keeps the reduced file, which loads the same.
    if (reduced) StartWriteBack(path);
    return 1;
}

// Expects the planes packed at the start of their slots, as the readers leave them. A record
// already at 980 is returned unchanged, so a second call does nothing. dataSettings.dataSize keeps
// its value, which stays within the new size.
void EnlargeDataRecord(DataRecord& record) {
    const int n = record.size;
    if (n >= DataRecord::kPlaneEdge || !IsStoredSize(record.size)) return;
    if (record.xyz.size() < 3 * DataRecord::kPlaneValues) return;
    for (int p = 0; p < 3; ++p)
        EnlargePackedPlaneInSlot(record.Plane(p), n);
    // Records of this kind get larger planes but keep their coordinates unscaled.
    if (record.kind != static_cast<std::int16_t>(DataKind::CsvImport)) {
        const float f = 980.0f / float(n);
        EvaluationCondition& ec = record.evaluationCondition;
        if (ec.rangeDef.rangeMode != 0) {
            EvalRangeDef::Area& a = ec.rangeDef.autoArea;
            // The scaled edges are held within 0 to 980: a right edge that comes out as 990
            // becomes 980.
            a.left = std::max<std::int16_t>(0, ScaleCoordinate(a.left, f));
            a.top = std::max<std::int16_t>(0, ScaleCoordinate(a.top, f));
            a.right = std::min<std::int16_t>(980, ScaleCoordinate(a.right, f));
            a.bottom = std::min<std::int16_t>(980, ScaleCoordinate(a.bottom, f));
        } else {
            for (tagEvalRangeRect& r : ec.rangeDef.ranges)
                ScaleEvalRangeRect(-1, &r, f);
        }
        SpotLayoutDef& layout = ec.spotLayout;
        if (layout.layoutKind != 0) {
            layout.diameter = ScaleCoordinate(layout.diameter, f);
            layout.rectHeight = ScaleCoordinate(layout.rectHeight, f);
            layout.rectWidth = ScaleCoordinate(layout.rectWidth, f);
            // Margins given as lengths grow with the plane; those given as divisors keep their
            // values.
            if (layout.marginsAsDivisors == 0) {
                layout.marginLeft *= f;
                layout.marginTop *= f;
                layout.marginRight *= f;
                layout.marginBottom *= f;
            }
        } else {
            for (tagSpotData_define& spot : layout.spots) {
                // Scaled into a separate object, so that the copy never reads from the spot it is
                // writing.
                tagSpotData_define scaled;
                CopySpotDataScaled(&scaled, &spot, f);
                spot = std::move(scaled);
            }
        }
    }
    record.size = DataRecord::kPlaneEdge;
}

// The outputs are written only after the whole head has been accepted, so a result of 0 leaves
// them as they were.
int ReadDataFileHeader(Archive& archive, std::u16string& name, std::int16_t& size, std::int32_t& version,
                       std::tm& dateTime) {
    DataHead scratch;
    try {
        ReadHead(archive, scratch);
    } catch (const std::exception&) {
        return 0;
    }
    name = scratch.dataName;
    size = scratch.size;
    version = scratch.version;
    NormaliseDateTime(scratch, dateTime);
    return 1;
}

// Returns 1 on success, 41 when the file cannot be opened and 44 when no acceptable head is found.
// why may be null; otherwise it is cleared on success and filled on failure.
int LoadDataFileHeader(const std::string& path, std::int16_t& size, std::int32_t& version,
                       std::u16string& name, std::tm& dateTime, FileRefusal* why) {
    std::error_code openError;
    const int fd = platform::OpenRegularFile(path, kDataFileMaxBytes, openError);
    if (fd < 0) {
        if (why != nullptr) *why = FileRefusal::FromOpenError(openError);
        return 41;
    }
    // The head is the start of the file: its fixed fields and one name. Read a little, and more
    // only for a long name, never the planes.
    std::size_t got = 0;
    for (std::size_t want : {std::size_t(4096), std::size_t(1) << 20}) {
        std::vector<std::byte> bytes(want);
        got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd, bytes.data() + got, want - got, off_t(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        bytes.resize(got);
        // A short count means that nothing more could be read, so the larger attempt would meet
        // the same bytes and is skipped.
        const bool whole = got < want;
        Archive ar = Archive::ForLoading(std::move(bytes));
        if (ReadDataFileHeader(ar, name, size, version, dateTime) == 1) {
            ::close(fd);
            if (why != nullptr) *why = {};
            return 1;
        }
        if (whole) break;
    }
    ::close(fd);
    if (why != nullptr)
        *why = FileRefusal::Because(got == 0 ? FileRefusal::Reason::Empty : FileRefusal::Reason::Damaged);
    return 44;
}

} // namespace zy
