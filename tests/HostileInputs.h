#pragma once

// Paths that a whole-file reader must refuse before reading: a device that never ends, a folder, a
// FIFO whose writer never writes, and a sparse file far larger than any format.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class HostileInputs {
public:
    enum Kind { Device, Directory, Fifo, Huge };
    struct Input {
        const char* name;
        Kind kind;
        std::string path;
    };

    HostileInputs() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyhostileXXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        const std::string fifo = (m_folder / "fifo.dzy").string();
        const std::string huge = (m_folder / "huge.dzy").string();
        std::filesystem::create_directory(m_folder / "folder.dzy");
        ::mkfifo(fifo.c_str(), 0600);
        // Held open for writing by this process, and never written.
        m_fifoWriter = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_sparseMade = ::ftruncate(fd, 3LL * 1024 * 1024 * 1024) == 0;
            ::close(fd);
        }
        m_inputs = {{"/dev/zero", Device, "/dev/zero"},
                    {"a folder", Directory, (m_folder / "folder.dzy").string()},
                    {"a FIFO whose writer never writes", Fifo, fifo},
                    {"a sparse file of 3 GB", Huge, huge}};
    }
    ~HostileInputs() {
        if (m_fifoWriter >= 0) ::close(m_fifoWriter);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    HostileInputs(const HostileInputs&) = delete;
    HostileInputs& operator=(const HostileInputs&) = delete;

    bool Ready() const { return m_fifoWriter >= 0 && m_sparseMade; }
    const std::vector<Input>& All() const { return m_inputs; }
    std::filesystem::path Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    int m_fifoWriter = -1;
    bool m_sparseMade = false;
    std::vector<Input> m_inputs;
};
