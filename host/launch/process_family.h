#pragma once
// Which processes make up a program that Kestrum started, and whether it
// still runs. Many programs do not stay in the process that was started:
// launcher stubs, updaters and scripts start the real program and end, and a
// second copy of a program that runs already hands its request to the first
// and ends. So the program is the started process, every process it or its
// descendants start, and, for the first seconds after the start, a process
// of the entry's program file that comes to the front (the copy that was
// handed to).
//
// Kept apart from the system: the caller reads the process list and the
// foreground and passes them in, so the rule is tested with made-up lists.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct ProcessSighting {
  uint32_t Id = 0;
  uint32_t ParentId = 0;
  bool Alive = true;
  bool HasWindow = false;  // a visible top-level window
};

class ProcessFamily {
 public:
  // How long after the start a process that comes to the front counts as a
  // hand-off, and a started process without a window yet still counts.
  static constexpr uint64_t kHandOffMs = 15000;

  ProcessFamily() = default;
  ProcessFamily(uint32_t startedId, std::string programFile, uint64_t startedAtMs)
      : started_(startedId), programFile_(std::move(programFile)), startedAtMs_(startedAtMs) {
    members_.insert(startedId);
  }

  bool Empty() const { return started_ == 0; }
  uint32_t StartedId() const { return started_; }
  const std::string& ProgramFile() const { return programFile_; }
  bool Has(uint32_t id) const { return id != 0 && members_.count(id) != 0; }
  const std::set<uint32_t>& Members() const { return members_; }

  // Takes in every listed process whose parent is a member, and theirs in
  // turn (the list may come in any order). The caller keeps a member's
  // process open, so its id is not given to another process while it is a
  // parent to look for. Answers the members taken in now.
  std::vector<uint32_t> AdoptChildren(const std::vector<ProcessSighting>& processes);
  // Takes in a process of these ids (a job's list): every one is a member.
  std::vector<uint32_t> AdoptAll(const std::vector<uint32_t>& ids);
  // The process in front, of program file path, now: a member when it is the
  // entry's program and the start is recent. True when it was taken in.
  bool ConsiderForeground(uint32_t id, const std::string& path, uint64_t nowMs);
  bool InHandOffTime(uint64_t nowMs) const { return nowMs - startedAtMs_ < kHandOffMs; }

  // Whether the program still runs: a member is alive and is the started
  // process, or has a window, or the start is recent (a stub's child that
  // has not shown its window yet). Members not listed are taken as ended.
  bool Runs(const std::vector<ProcessSighting>& members, uint64_t nowMs) const;

 private:
  uint32_t started_ = 0;
  std::string programFile_;
  uint64_t startedAtMs_ = 0;
  std::set<uint32_t> members_;
};
