# Sourced by the shell scripts that run Wine: exports the variables of wine.env beside
# this file. A WINEDEBUG of the caller's own is kept, so that one program can be traced.
while IFS='=' read -r name value; do
  case $name in '' | '#'*) continue ;; esac
  if [ "$name" = WINEDEBUG ] && [ -n "${WINEDEBUG:-}" ]; then
    continue
  fi
  export "$name=$value"
done <"$(dirname "${BASH_SOURCE[0]}")/wine.env"
