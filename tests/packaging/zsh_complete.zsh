# What zsh's completion system offers at the end of a command line, as an
# interactive zsh with only the given completion folder would: the line is
# typed into a private zsh on a pseudo-terminal, Tab pressed, and every
# candidate that a completion function adds is written to OUT, one a line.
#
#   zsh -f zsh_complete.zsh COMPLETION_DIR OUT LINE
zmodload zsh/zpty
zpty completing zsh -f -i
zpty -w completing "PS1= PS2= RPS1=; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D; bindkey '^I' complete-word"
zpty -w completing "compadd() { local -a added; builtin compadd -A added \"\$@\"; print -rl -- \$added >>${(q)2}; builtin compadd \"\$@\" }"
zpty -w completing "comppostfuncs=( completed ); completed() { : >${(q)2}.done }"
zpty -n -w completing "$3"$'\t'
for i in {1..100}; do
  [[ -e $2.done ]] && break
  sleep 0.1
done
zpty -d completing
[[ -e $2.done ]]
