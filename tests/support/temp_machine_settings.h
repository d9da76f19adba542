#pragma once
// A machine settings file of the test's own: a fresh folder, with
// KELVAD_MACHINE_CONFIG pointing at "machine.conf" inside it while the object lives.

#include <string>

namespace kelvad::test {

class TempMachineSettings {
public:
    TempMachineSettings();
    ~TempMachineSettings();
    TempMachineSettings(const TempMachineSettings&) = delete;
    TempMachineSettings& operator=(const TempMachineSettings&) = delete;

    const std::string& folder() const { return folder_; }
    const std::string& path() const { return path_; }

    // Points the program at another path (a folder that does not exist...).
    void PointAt(const std::string& path);

    void Write(const std::string& content) const;
    std::string Content() const;  // empty when the file does not exist
    bool Exists() const;

private:
    std::string folder_;
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace kelvad::test
