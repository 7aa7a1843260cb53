#pragma once

#include "app/core/DataFileWriteBack.h"
#include "app/core/DataSettingsRecord.h"
#include "app/core/EvaluationCondition.h"
#include "app/core/FileRefusal.h"
#include "app/core/MeasureCondition.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace zy {

class Archive;

// Where a data came from; stored as an i16.
enum class DataKind : std::int16_t { Measured = 1, LegacyImport = 2, CsvImport = 3 };

// The stored part of a data file: everything a ".dzy" file holds.
struct DataRecord {
    static constexpr std::int32_t kWrittenVersion = 1100002;
    static constexpr int kPlaneEdge = 980;
    static constexpr std::size_t kPlaneValues = std::size_t(kPlaneEdge) * kPlaneEdge;

    DataRecord();
    // The defaults without a plane buffer, for a record whose buffer comes from elsewhere.
    struct NoPlanes {};
    explicit DataRecord(NoPlanes);

    std::int32_t version = kWrittenVersion; // the stored version after reading
    std::int16_t kind = static_cast<std::int16_t>(DataKind::Measured);
    std::u16string dataName;
    std::int16_t year = 2012;
    std::int16_t month = 10;
    std::int16_t day = 17;
    std::int16_t hour = 12;
    std::int16_t minute = 13;
    std::int16_t second = 13;
    // Edge of the stored planes: 980, or 490 or 196 in files written at a reduced size.
    std::int16_t size = kPlaneEdge;
    // X, Y, Z, each in its own 980 x 980 slot; an N x N plane lies packed at the start of its slot.
    std::vector<float> xyz;
    std::int32_t instrumentModel = 0;
    std::int32_t instrumentSerial = 0;
    std::int32_t instrumentVersion = 0;
    std::int16_t recordOption = 0;
    std::int16_t userCalibrationType = 0;
    std::u16string shutterText;
    MeasureCondition measureCondition;
    EvaluationCondition evaluationCondition;
    DataSettingsRecord dataSettings;

    float* Plane(int index) { return xyz.data() + kPlaneValues * std::size_t(index); }
    const float* Plane(int index) const { return xyz.data() + kPlaneValues * std::size_t(index); }
    // Whether the record holds a real date and time (an imported file may hold none): an unknown
    // one is shown empty, never rolled over into another day.
    bool HasKnownDateTime() const;
};

// Writes or reads the body by the archive's direction; 1 on success, 0 on any failure, whose cause
// goes to reason when given. A failed read leaves the record partly filled: read into a scratch
// record.
int SerializeDataFile(Archive& archive, DataRecord& record, std::string* reason = nullptr);

// One measurement of the project: the stored record, the working planes the views evaluate, and
// the file it was last loaded from or saved to.
class DataFile : public DataRecord {
public:
    DataFile();
    virtual ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // The stored fields as a new file has them; the name and the path stay.
    void SetDefaults();
    // Back to the state of a new DataFile (defaults, zero planes, no name or path) in the buffers it
    // has: fresh memory costs a page fault every 4 KB, far more than clearing memory in use.
    void Recycle();
    // Copies three consecutive 980 x 980 planes; nothing for null.
    void SetPlanes(const float* planes, std::u16string name);
    const std::string& GetPath() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }
    // The record's date and time, normalised (day of the week filled); all zero (day 0) when the
    // record holds no known date.
    void GetDateTime(std::tm& out) const;
    // Six comma-separated integers: year - 2000, month, day, hour, minute, second. Any other text,
    // or numbers that make no date, give the unknown date (every field 0).
    void SetDateFromText(const std::string& text);
    void SetDateTime(const std::tm& local);

    // 0 saved, 3 the data could not be put into the file's form, 7 the file could not be written
    // (the file and the system's error go to the report).
    // The file on disk keeps its old content unless the whole new one was written.
    int Save(const std::string& path);
    // 1 loaded, 0 not. A failed load leaves every stored field as it was; planes stored at 490
    // or 196 are enlarged to 980 and the file is rewritten at 980 (kept as it was when that fails)
    // by a write-back that runs on after the load returns.
    int Load(const std::string& path);
    // Waits for the write-back of the last load: 0 written or none, 7 the file could not be written
    // (the file and the system's error go to the report). Loads and saves finish it first; the
    // program also does when the notice says it is over.
    int FinishWriteBack();
    bool WriteBackInProgress() const { return m_writeBack.InProgress(); }
    // Called on the writing thread when a write-back is over: a post to the main thread, no more.
    void SetWriteBackNotice(std::function<void()> notice) { m_writeBackNotice = std::move(notice); }
    // Where a file that could not be written is told: its path and the system's error.
    using WriteFailureReport = std::function<void(const std::string& path, const std::error_code& error)>;
    void SetSystemErrorReport(WriteFailureReport report) { m_systemErrorReport = std::move(report); }
    // Why the last load failed; no reason after a successful one.
    const FileRefusal& LastRefusal() const { return m_lastRefusal; }

    std::vector<float> working; // three 980 x 980 slots; valid after ApplyDataSettingsToXyz
    float* WorkingPlane(int index) { return working.data() + kPlaneValues * std::size_t(index); }

private:
    bool ReadInto(const std::string& path, DataRecord& record);
    void StartWriteBack(const std::string& path);

    std::string m_path;
    // Kept between loads, so that loading one file after another allocates nothing: the bytes of
    // the file around its planes, and the record a load reads into before it replaces this one.
    std::vector<std::byte> m_fileBytes;
    std::unique_ptr<DataRecord> m_spare;
    FileRefusal m_lastRefusal;
    FileIdentity m_lastRead; // of the file the last load read
    std::function<void()> m_writeBackNotice;
    WriteFailureReport m_systemErrorReport;
    // Last: the write in progress is waited for before anything else goes.
    DataFileWriteBack m_writeBack;
};

// Brings a record read at a reduced size to 980: planes enlarged, coordinates scaled unless the
// data came from CSV.
void EnlargeDataRecord(DataRecord& record);

// Reads fields 1 to 10 only; 1, or 0 for a refused version or size or an early end.
int ReadDataFileHeader(Archive& archive, std::u16string& name, std::int16_t& size, std::int32_t& version,
                       std::tm& dateTime);
// 1, 41 when the file cannot be opened (anything but a regular file is refused unopened), 44 when
// its head cannot be read; why tells the reason of a refusal.
int LoadDataFileHeader(const std::string& path, std::int16_t& size, std::int32_t& version,
                       std::u16string& name, std::tm& dateTime, FileRefusal* why = nullptr);

} // namespace zy
