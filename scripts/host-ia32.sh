# Sourced by the test scripts: can this host run 32-bit (i386) Linux programs, and so Wine's
# 32-bit loader? Some kernels cannot execute them at all ("Exec format error"), while 64-bit
# Wine works. QUILLON_NO_IA32=1 answers no on any host, so that path is tested everywhere;
# QUILLON_HOST_IA32 (0 or 1) carries one probe's answer to the programs a test run starts.

quillon_wine32_loader=/usr/lib/wine/wine

quillon_probe_ia32() {
  [ -x "$quillon_wine32_loader" ] && "$quillon_wine32_loader" --version >/dev/null 2>&1
}

quillon_host_runs_ia32() {
  if [ "${QUILLON_NO_IA32:-0}" = 1 ]; then
    return 1
  fi
  if [ -z "${QUILLON_HOST_IA32:-}" ]; then
    if quillon_probe_ia32; then QUILLON_HOST_IA32=1; else QUILLON_HOST_IA32=0; fi
    export QUILLON_HOST_IA32
  fi
  [ "$QUILLON_HOST_IA32" = 1 ]
}

quillon_ia32_reason() {
  if [ "${QUILLON_NO_IA32:-0}" = 1 ]; then
    echo "QUILLON_NO_IA32=1"
  else
    echo "$quillon_wine32_loader does not start here"
  fi
}
