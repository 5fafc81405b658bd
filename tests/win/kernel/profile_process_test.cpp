// Profile writes from several processes at once, and from a process that
// dies in the middle of one.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "helpers/scratchdir.h"
#include "win/windows.h"

extern char** environ;

namespace {

constexpr LPCSTR File = "TIKWEL.INI";

// The helper programs are built next to the test binaries.
std::string WriterPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "profile_writer";
}

struct Writer {
    pid_t Pid = -1;
    int Acks = -1; // read end of the writer's stdout
};

// Starts one writer with its stdout on a pipe. The caller must pass Acks to DrainAcks, which
// closes it, and Pid to Wait, which reaps the process. The parent's copy of the write end is
// closed here, since DrainAcks would otherwise never see the end of the stream.
Writer StartWriter(const std::string& section, const std::string& prefix, int count) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string path = WriterPath();
    std::string countText = std::to_string(count);
    // The array points into the strings above and the caller's arguments, which all outlive the
    // spawn call; the null pointer ends the list.
    std::vector<char*> args = {path.data(),
                               const_cast<char*>(File),
                               const_cast<char*>(section.c_str()),
                               const_cast<char*>(prefix.c_str()),
                               countText.data(),
                               nullptr};
    Writer writer;
    int rc = ::posix_spawn(&writer.Pid, path.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    EXPECT_EQ(rc, 0) << "cannot start " << path;
    writer.Acks = pipeFds[0];
    return writer;
}

// Reads acknowledgements until the writer's stdout closes, after `start`
// (what was read already); the numbers of the writes it reported as done.
// A line cut off by a kill is no acknowledgement.
std::set<int> DrainAcks(int fd, std::string start = "") {
    std::string all = std::move(start);
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        all.append(chunk, size_t(n));
    }
    ::close(fd);
    std::set<int> acks;
    for (size_t pos = 0, nl; (nl = all.find('\n', pos)) != std::string::npos; pos = nl + 1)
        acks.insert(std::stoi(all.substr(pos, nl - pos)));
    return acks;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string Value(const std::string& section, const std::string& key) {
    char buffer[128];
    GetPrivateProfileString(section.c_str(), key.c_str(), "(missing)", buffer, sizeof buffer, File);
    return buffer;
}

class ProfileProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without its helper.
        ASSERT_EQ(::access(WriterPath().c_str(), X_OK), 0)
            << WriterPath() << " is not built; build the profile_writer target";
    }
    ScratchDirs dirs;
};

// A write that waited the layer's bound for the lock and failed is not
// lost: its caller was told. On a loaded machine some do; what matters is
// that every write told it was done is in the file, and no other.
TEST_F(ProfileProcesses, TwoWritersAtOnceLoseNoKey) {
    constexpr int perWriter = 500;
    Writer a = StartWriter("Test", "A", perWriter);
    Writer b = StartWriter("Test", "B", perWriter);
    const std::set<int> acks[] = {DrainAcks(a.Acks), DrainAcks(b.Acks)};
    for (pid_t pid : {a.Pid, b.Pid}) {
        const int status = Wait(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "status " << status;
    }
    int lost = 0, claimed = 0;
    for (int w = 0; w < 2; ++w) {
        const std::string prefix = w == 0 ? "A" : "B";
        EXPECT_FALSE(acks[w].empty()) << "no write of writer " << prefix << " got the lock";
        for (int i = 0; i < perWriter; ++i) {
            std::string key = prefix + std::to_string(i);
            const bool there = Value("Test", key) == "value of " + key;
            lost += acks[w].count(i) && !there;
            claimed += !acks[w].count(i) && there;
        }
    }
    EXPECT_EQ(lost, 0) << "writes that returned TRUE and are not in the file";
    EXPECT_EQ(claimed, 0) << "writes that returned FALSE and are in the file";
}

TEST_F(ProfileProcesses, AWriterKilledMidWriteLeavesAWholeFile) {
    std::mt19937 random(12345);
    std::vector<std::pair<std::string, std::set<int>>> survivors; // prefix, acknowledged writes
    for (int round = 0; round < 12; ++round) {
        std::string prefix = "R" + std::to_string(round) + "_";
        Writer w = StartWriter("Test", prefix, 1'000'000);
        // Let it get going, then kill it at a random point of some write.
        char first;
        ASSERT_EQ(::read(w.Acks, &first, 1), 1);
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(w.Pid, SIGKILL);
        std::set<int> acks = DrainAcks(w.Acks, std::string(1, first));
        int status = Wait(w.Pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        survivors.emplace_back(prefix, std::move(acks));

        // Every line of the file is whole: a section or a complete key.
        std::string text = dirs.Read(File);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '\n');
        size_t pos = 0;
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            std::string line = text.substr(pos, nl - pos);
            pos = nl + 1;
            if (line == "[Test]")
                continue;
            size_t eq = line.find('=');
            ASSERT_NE(eq, std::string::npos) << "torn line: " << line;
            ASSERT_EQ(line.substr(eq + 1), "value of " + line.substr(0, eq)) << "torn line";
        }
        // A killed writer may leave its temporary file; the next write clears it.
        int temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dirs.WinDir))
            temporaries += entry.path().filename().string().rfind(".TIKWEL.INI.", 0) == 0 &&
                           entry.path().filename() != ".TIKWEL.INI.lock";
        ASSERT_LE(temporaries, 1);
        for (const auto& [done, acked] : survivors)
            for (int i : acked) {
                std::string key = done + std::to_string(i);
                ASSERT_EQ(Value("Test", key), "value of " + key) << "after round " << round;
            }
    }
}

} // namespace
