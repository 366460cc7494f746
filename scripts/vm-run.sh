#!/usr/bin/env bash
# Runs one command inside a small virtual machine that can run 32-bit programs, for hosts whose
# kernel cannot ("Exec format error"). The VM is QEMU's software emulation (no KVM needed) booting
# Debian's own kernel; it works on this machine's own files: the host's root is shared over 9p
# and the command runs chrooted into it, in the current folder, as the current user. Its output
# comes back on standard output and its exit code is this script's.
#
#   scripts/vm-run.sh <command> [arguments...]
#
# The kernel (fetched with apt-get download, unpacked, never installed) and the initramfs are made
# once and kept in build/vm. Inside the VM, TMPDIR and /tmp/.X11-unix are on the guest's own
# tmpfs (a 9p share cannot hold sockets) and QUILLON_IN_VM=1 is set. The VM's console (kernel
# messages) goes to the run folder's console.log.
#   QUILLON_VM_CPUS     virtual processors (default: this host's count)
#   QUILLON_VM_MEMORY   memory in MiB (default 4096)
#   QUILLON_VM_TIMEOUT  seconds before the VM is stopped (default 3600)
# Exit codes: the command's, or 125 when the VM could not run it (the reason on standard error).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
vm="$here/build/vm"
cant_run=125

say() { echo "vm-run: $*" >&2; }
die() { say "$*"; exit $cant_run; }

[ $# -gt 0 ] || { echo "usage: scripts/vm-run.sh <command> [arguments...]" >&2; exit 2; }

# The modules that mount a 9p share over virtio-pci, with what they need before them.
wanted_modules=(virtio_pci 9pnet_virtio 9p)

# ensure_kernel: build/vm/vmlinuz and build/vm/modules/*.ko from Debian's kernel package.
ensure_kernel() {
  [ -f "$vm/vmlinuz" ] && [ -f "$vm/modules/order" ] && return 0
  local package unpacked
  package=$(apt-cache depends linux-image-amd64 2>/dev/null |
              awk '/Depends: linux-image-/ { print $2; exit }')
  [ -n "$package" ] || die "apt-cache knows no linux-image-amd64 (run apt-get update)"
  say "fetching $package (once)"
  rm -rf "$vm/kernel" && mkdir -p "$vm/kernel"
  if ! (cd "$vm/kernel" && apt-get download "$package" >/dev/null 2>&1); then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q >/dev/null
    (cd "$vm/kernel" && apt-get download "$package" >/dev/null) ||
      die "cannot download $package"
  fi
  unpacked="$vm/kernel/root"
  dpkg-deb -x "$vm/kernel/"*.deb "$unpacked" || die "cannot unpack $package"
  local tree
  tree=$(echo "$unpacked"/lib/modules/*)
  [ -d "$tree" ] || die "$package holds no modules"
  rm -rf "$vm/modules.new" && mkdir -p "$vm/modules.new"
  local order=() seen=" "
  add_module() {  # <name>: its dependencies first, then itself
    local name="$1" file depends dep
    case "$seen" in *" $name "*) return 0 ;; esac
    seen+="$name "
    file=$(find "$tree" -name "$name.ko" -o -name "$name.ko.xz" | head -n1)
    [ -n "$file" ] || die "$package has no module $name"
    if [ "${file%.xz}" != "$file" ]; then
      xz -dc "$file" >"$vm/modules.new/$name.ko"
    else
      cp "$file" "$vm/modules.new/$name.ko"
    fi
    depends=$(tr '\0' '\n' <"$vm/modules.new/$name.ko" | sed -n 's/^depends=//p' | head -n1)
    for dep in ${depends//,/ }; do add_module "$dep"; done
    order+=("$name")
  }
  local module
  for module in "${wanted_modules[@]}"; do add_module "$module"; done
  printf '%s\n' "${order[@]}" >"$vm/modules.new/order"
  cp "$unpacked"/boot/vmlinuz-* "$vm/vmlinuz.new" || die "$package holds no kernel image"
  rm -rf "$vm/modules" && mv "$vm/modules.new" "$vm/modules"
  mv "$vm/vmlinuz.new" "$vm/vmlinuz"
  rm -rf "$vm/kernel"
}

# ensure_initramfs: build/vm/initrd.img, made again when the init script changed.
ensure_initramfs() {
  local init="$here/scripts/lib/vm_init.sh"
  if [ -f "$vm/initrd.img" ] && cmp -s "$init" "$vm/initrd.init"; then return 0; fi
  local busybox=/bin/busybox
  # The list is read whole: with pipefail, grep -q leaving early makes busybox's write fail.
  local applets=""
  [ -x "$busybox" ] && applets=$("$busybox" --list 2>/dev/null)
  grep -qx insmod <<<"$applets" || die "no static busybox (install busybox-static)"
  local root="$vm/initramfs"
  rm -rf "$root" && mkdir -p "$root"/{bin,proc,sys,dev,modules}
  cp "$busybox" "$root/bin/busybox"
  cp "$init" "$root/init" && chmod 755 "$root/init"
  cp "$vm/modules/"* "$root/modules/"
  (cd "$root" && find . | "$busybox" cpio -o -H newc 2>/dev/null | gzip -1 >"$vm/initrd.img.new") ||
    die "cannot pack the initramfs"
  mv "$vm/initrd.img.new" "$vm/initrd.img"
  cp "$init" "$vm/initrd.init"
  rm -rf "$root"
}

command -v qemu-system-x86_64 >/dev/null || die "qemu-system-x86_64 is missing (install qemu-system-x86)"
mkdir -p "$vm"
(
  flock 9
  ensure_kernel
  ensure_initramfs
) 9>"$vm/.lock"

# The run folder: the command as a script for the guest, its output and its exit code.
run=$(mktemp -d "$vm/run.XXXXXX")
qemu=""
relay=""
cleanup() {
  [ -n "$qemu" ] && kill "$qemu" 2>/dev/null
  [ -n "$relay" ] && kill "$relay" 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

{
  echo "cd $(printf '%q' "$PWD") || exit $cant_run"
  # The environment passes on, except what names this host's own sessions and the answer to
  # whether 32-bit programs run, which the VM gives for itself.
  while IFS= read -r name; do
    [[ "$name" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || continue
    case "$name" in
      QUILLON_NO_IA32 | QUILLON_HOST_IA32 | DISPLAY | XAUTHORITY | WAYLAND_DISPLAY | \
        XDG_RUNTIME_DIR | DBUS_SESSION_BUS_ADDRESS | TMPDIR | TMP | TEMP | SSH_* | \
        WINELOADER | WINESERVER | OLDPWD | PWD | SHLVL | _ | BASH_* | SHELL | TERM) continue ;;
    esac
    printf 'export %s=%q\n' "$name" "${!name}"
  done < <(compgen -e)
  echo "export TMPDIR=/run/tmp TERM=dumb QUILLON_IN_VM=1"
  echo 'mkdir -p "$TMPDIR"'
  cmd=""
  for word in "$@"; do cmd+=" $(printf '%q' "$word")"; done
  if [ "$(id -u)" -eq 0 ]; then
    echo "exec$cmd"
  else
    echo "chown $(id -u):$(id -g) \"\$TMPDIR\""
    echo "exec setpriv --reuid=$(id -u) --regid=$(id -g) --clear-groups --$cmd"
  fi
} >"$run/guest.sh"

cpus="${QUILLON_VM_CPUS:-$(nproc)}"
memory="${QUILLON_VM_MEMORY:-4096}"
# As root the share keeps owners and modes as they are; as another user QEMU cannot set them.
security=passthrough
[ "$(id -u)" -eq 0 ] || security=none

mkfifo "$run/output"
cat "$run/output" &
relay=$!
started=$(date +%s)
# qemu64 with the SSE levels the programs need: with -cpu max every 32-bit Wine process made the
# guest kernel oops. Without noapic and no_timer_check the kernel panics setting up the IO-APIC.
timeout -k 10 "${QUILLON_VM_TIMEOUT:-3600}" \
  qemu-system-x86_64 -accel tcg,thread=multi -cpu qemu64,+ssse3,+sse4.1,+sse4.2,+popcnt \
  -smp "$cpus" -m "$memory" -display none -monitor none -nic none -no-reboot \
  -kernel "$vm/vmlinuz" -initrd "$vm/initrd.img" \
  -append "console=ttyS0 quiet panic=-1 no_timer_check noapic mitigations=off quillon.run=$run quillon.cache=${QUILLON_VM_CACHE:-loose}" \
  -fsdev "local,id=root,path=/,security_model=$security,multidevs=remap" \
  -device virtio-9p-pci,fsdev=root,mount_tag=hostroot \
  -serial "file:$run/console.log" -chardev "file,id=output,path=$run/output" \
  -serial chardev:output </dev/null &
qemu=$!
qemu_code=0
wait "$qemu" || qemu_code=$?
qemu=""
wait "$relay" || true
relay=""
seconds=$(($(date +%s) - started))

if [ ! -s "$run/status" ]; then
  say "the VM ended after $seconds s without the command's exit code (QEMU exit code $qemu_code);"
  say "the end of its console:"
  tail -n 30 "$run/console.log" >&2 2>/dev/null || true
  exit $cant_run
fi
code=$(cat "$run/status")
[[ "$code" =~ ^[0-9]+$ ]] || die "unreadable exit code from the VM: $code"
exit "$code"
