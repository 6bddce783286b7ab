#!/usr/bin/env bash
# Fails when a file of the program includes what its folder may not:
# - outside platform/ and bthstacks/, no POSIX or Linux header (the operating system lives there);
# - platform/ at the bottom; link/, widgets/ and bluetooth/ use only platform/ (and the Bluetooth
#   client interface link/BthClient.h, which itself includes nothing of link/; bluetooth/ also the
#   stack modules' interface in bthstacks/); fonttool/ never includes app/.
# Tests and benchmarks may use the system directly and are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
report() {
  echo "check-includes: $1" >&2
  status=1
}

posix='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(sys/[^>]*|termios\.h|unistd\.h|fcntl\.h|poll\.h|dlfcn\.h|arpa/[^>]*|netinet/[^>]*|linux/[^>]*|dirent\.h|netdb\.h|pty\.h)>'
for dir in link app widgets bluetooth fonttool main; do
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    report "$hit: a POSIX or Linux header outside platform/"
  done < <(grep -rnE "$posix" "$dir" --include='*.cpp' --include='*.h' || true)
done

# The folders a folder's files may include from (besides their own and Qt's generated forms).
allowed() {
  case "$1" in
    platform) echo "platform" ;;
    link) echo "link platform" ;;
    widgets) echo "widgets platform link/BthClient.h" ;;
    bluetooth) echo "bluetooth bthstacks platform link/BthClient.h" ;;
    bthstacks) echo "bthstacks bluetooth platform link/BthClient.h" ;;
    fonttool) echo "fonttool platform link widgets bluetooth" ;;
    *) echo "*" ;;
  esac
}

for dir in platform link widgets bluetooth bthstacks fonttool; do
  [ -d "$dir" ] || continue
  read -r -a permitted <<<"$(allowed "$dir")"
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$hit")
    case "$included" in
      ui_*.h) continue ;;
      */*) ;;
      *) continue ;;
    esac
    ok=0
    for p in "${permitted[@]}"; do
      if [ "$included" = "$p" ] || [ "${included%%/*}" = "$p" ]; then ok=1; fi
    done
    [ "$ok" = 1 ] || report "$file includes \"$included\", which $dir/ may not use"
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" --include='*.cpp' --include='*.h' || true)
done

if [ -f link/BthClient.h ] && grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"link/' link/BthClient.h >&2; then
  report "link/BthClient.h includes other files of link/"
fi

exit "$status"
