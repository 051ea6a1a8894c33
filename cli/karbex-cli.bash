# bash completion for karbex-cli: the commands, each command's options, the depot files and the
# files each option takes. The commands and options are read from karbex-cli's own help, so
# they are always those of the installed program.

_karbex_cli_options() {  # the options of command $2 of program $1
  "$1" "$2" --help 2>/dev/null | sed -n 's/^  \(--[a-z-]\+\).*/\1/p'
}

_karbex_cli_takes_value() {  # whether option $3 of command $2 takes a value
  "$1" "$2" --help 2>/dev/null | grep -q "^  $3 [^ ]\+ \+[^ ]"
}

_karbex_cli() {
  local cur prev words cword
  _init_completion -n = || return
  local program=${words[0]}

  if ((cword == 1)); then
    local commands
    commands=$("$program" --help 2>/dev/null | sed -n 's/^[^k]*karbex-cli \([a-z]\+\) .*/\1/p')
    mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
    return
  fi
  local command=${words[1]} i depots='@(karbex|json)'
  # The commands of several depots also take an enterprise file.
  [[ $command == @(export|inventory|fee) ]] && depots='@(karbex|json|karbex-enterprise)'
  # After "--" only depot files.
  for ((i = 2; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      _filedir "$depots"
      return
    fi
  done

  local option=$prev value=$cur
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    value=${cur#*=}
  elif [[ $prev != --* ]] || ! _karbex_cli_takes_value "$program" "$command" "$prev"; then
    option=
  fi
  if [[ -n $option ]]; then
    cur=$value
    case $command:$option in
      export:--out) _filedir '@(odt|fodt|doc|docx|pdf)' ;;
      inventory:--out) _filedir '@(xlsx|ods|csv)' ;;
      *:--template) _filedir '@(dot|ott|odt|fodt|doc|docx)' ;;
      *:--rates) _filedir json ;;
      *:--decimal-separator) mapfile -t COMPREPLY < <(compgen -W ", ." -- "$cur") ;;
      # The categories of the payment (see karbex-cli fee --help).
      *:--category) mapfile -t COMPREPLY < <(compgen -W "permitted temporary excess" -- "$cur") ;;
      *) ;;
    esac
    return
  fi
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_karbex_cli_options "$program" "$command") --" -- "$cur")
    return
  fi
  _filedir "$depots"
}
complete -F _karbex_cli karbex-cli
