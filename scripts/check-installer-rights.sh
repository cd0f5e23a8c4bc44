#!/usr/bin/env bash
# The installer must grant no access right to anyone: the installation folder
# keeps the rights it inherits, so that no user can replace the program, its
# plug-ins or the uninstaller. Fails on every command of the installer script
# that grants a right or hands over ownership, whatever runs it (nsExec,
# ExecWait, a plug-in or System::Call):
#   icacls /grant, /setowner, /restore or /setintegritylevel; cacls or xcacls
#   /G or /P; an AccessControl plug-in call other than Revoke*, Deny*, Get*
#   or Disable*; SetACL, subinacl, takeown, PowerShell's Set-Acl; the Win32
#   calls that write a security descriptor or add an allowing entry.
# Withdrawing a right (icacls /remove) is no grant. Comment lines and /* */
# blocks are skipped; a command continued over several lines is read whole.
#   check-installer-rights.sh SCRIPT.nsi...
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 SCRIPT.nsi..." >&2; exit 2; }
status=0
for script in "$@"; do
  [ -r "$script" ] || { echo "cannot read $script"; status=1; continue; }
  awk -v file="$script" '
    function report(why) { printf "%s:%d: grants a right (%s): %s\n", file, start, why, original; bad = 1 }
    function check(line,    text) {
      text = tolower(line)
      if (text ~ /(^|[^a-z0-9_])icacls/ && text ~ /\/(grant|setowner|restore|setintegritylevel)/) report("icacls")
      if (text ~ /(^|[^a-z0-9_i])x?cacls/ && text ~ /\/[gp]([^a-z0-9_]|$)/) report("cacls")
      gsub(/accesscontrol::(revoke|deny|get|disable)/, "", text)
      if (text ~ /accesscontrol::/) report("AccessControl plug-in")
      if (text ~ /setacl|subinacl|takeown|set-acl/) report("ACL tool")
      if (text ~ /set(named)?securityinfo|setfilesecurity|setentriesinacl|setkernelobjectsecurity|setsecuritydescriptordacl|regsetkeysecurity|setuserobjectsecurity|setserviceobjectsecurity|addaccessallowedace/)
        report("security descriptor call")
    }
    {
      line = $0
      sub(/\r$/, "", line)
      if (inBlock) {
        if (index(line, "*/") == 0) next
        line = substr(line, index(line, "*/") + 2)
        inBlock = 0
      }
      # Block comments that open on this line (possibly several).
      while ((at = index(line, "/*")) > 0) {
        rest = substr(line, at + 2)
        if ((end = index(rest, "*/")) > 0) {
          line = substr(line, 1, at - 1) substr(rest, end + 2)
        } else {
          line = substr(line, 1, at - 1)
          inBlock = 1
          break
        }
      }
      if (joined == "") {
        if (line ~ /^[ \t]*[;#]/) next
        start = FNR
        original = ""
      }
      if (line ~ /\\[ \t]*$/) {
        sub(/\\[ \t]*$/, "", line)
        joined = joined line " "
        original = original $0 " "
        next
      }
      joined = joined line
      original = original $0
      gsub(/\r/, "", original)
      check(joined)
      joined = ""
    }
    END {
      if (joined != "") check(joined)
      exit bad
    }
  ' "$script" || status=1
done
[ $status -eq 0 ] && echo "the installer script grants no access right: $*"
exit $status
