/*
 * Forks and execs the game binary, reaps it, and picks hash lines out of the text it wrote.
 * Callers start one or more runs, wait for each, then read and parse its file. The parsers skip
 * lines that do not match, so ordinary log output may be mixed in.
 */
#include "GameProcess.h"
#include "support/FileBytes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {

GameProcess start_game(const std::vector<std::string>& args, const std::filesystem::path& output) {
  GameProcess run;
  run.output = output;
  run.pid = fork();
  if (run.pid == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit keeps the child from running the exit handlers and flushing the stdio buffers it
    // inherited from the test process; 97 means the output file did not open, 98 that the exec
    // failed.
    if (fd < 0) _exit(97);
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
    std::vector<const char*> argv{HE_GAME_BINARY};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    execv(HE_GAME_BINARY, const_cast<char* const*>(argv.data()));
    _exit(98);
  }
  return run;
}

int wait_game(const GameProcess& run) {
  int status = 0;
  // A failed fork leaves pid at -1, which waitpid would take as any child.
  if (run.pid <= 0 || waitpid(run.pid, &status, 0) != run.pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string read_file(const std::filesystem::path& p) { return testing_support::read_bytes(p); }

std::map<uint64_t, uint64_t> state_hashes(const std::string& output) {
  std::map<uint64_t, uint64_t> out;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    unsigned long long frame = 0, hash = 0;
    if (std::sscanf(line.c_str(), "state-hash %llu %llx", &frame, &hash) == 2) out[frame] = hash;
  }
  return out;
}

std::vector<std::pair<std::string, uint64_t>> state_parts(const std::string& output, uint64_t frame) {
  std::vector<std::pair<std::string, uint64_t>> out;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    unsigned long long f = 0, hash = 0;
    unsigned ordinal = 0;
    int name_at = 0;
    // %n is not counted in sscanf's result, so 3 is a full match. It stores where the name begins,
    // which keeps names with spaces whole: "state-part 60 4 1f Main Door" gives 19 and "Main
    // Door".
    if (std::sscanf(line.c_str(), "state-part %llu %u %llx %n", &f, &ordinal, &hash, &name_at) == 3 && f == frame)
      out.emplace_back(line.substr(static_cast<size_t>(name_at)), hash);
  }
  return out;
}

}  // namespace e2e
