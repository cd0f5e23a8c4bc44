/*
 * Grows and queries the set of process ids that make up one started program. Each method returns
 * empty or false when no program is followed, and the caller passes in the process lists and the
 * current time.
 */
#include "host/launch/process_family.h"

#include "host/launch/program_keys.h"

std::vector<uint32_t> ProcessFamily::AdoptChildren(const std::vector<ProcessSighting>& processes) {
  std::vector<uint32_t> adopted;
  if (Empty()) return adopted;
  // Until nothing changes: a grandchild may come before its parent.
  for (bool more = true; more;) {
    more = false;
    for (const ProcessSighting& process : processes) {
      // With started process 10 and the list (30, parent 20), (20, parent 10): the first pass
      // skips 30 because its parent is not a member yet and takes 20. The second pass takes 30,
      // and the third takes none, which ends the loop.
      if (process.Id == 0 || process.Id == process.ParentId || Has(process.Id) || !Has(process.ParentId)) continue;
      members_.insert(process.Id);
      adopted.push_back(process.Id);
      more = true;
    }
  }
  return adopted;
}

std::vector<uint32_t> ProcessFamily::AdoptAll(const std::vector<uint32_t>& ids) {
  std::vector<uint32_t> adopted;
  if (Empty()) return adopted;
  for (uint32_t id : ids) {
    if (id == 0 || Has(id)) continue;
    members_.insert(id);
    adopted.push_back(id);
  }
  return adopted;
}

bool ProcessFamily::ConsiderForeground(uint32_t id, const std::string& path, uint64_t nowMs) {
  if (Empty() || id == 0 || Has(id) || !InHandOffTime(nowMs)) return false;
  if (!SameProgramFile(path, programFile_)) return false;
  members_.insert(id);
  return true;
}

bool ProcessFamily::Runs(const std::vector<ProcessSighting>& members, uint64_t nowMs) const {
  if (Empty()) return false;
  for (const ProcessSighting& process : members) {
    if (!Has(process.Id) || !process.Alive) continue;
    if (process.Id == started_ || process.HasWindow || InHandOffTime(nowMs)) return true;
  }
  return false;
}
