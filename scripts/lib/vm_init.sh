#!/bin/busybox sh
# /init of the test VM's initramfs (static busybox, the virtio and 9p modules beside it). Mounts
# the host's root over 9p, chroots into it and runs the run folder's guest.sh there, with its
# output on the second serial port; the exit code goes to the run folder's "status" file, then
# the VM powers off. The run folder comes on the kernel command line as quillon.run=<folder>.
/bin/busybox --install -s /bin
export PATH=/bin

mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

halt_vm() {
  sync
  poweroff -f
  # Without ACPI power-off, a reboot ends QEMU too (it runs with -no-reboot).
  reboot -f
}

fail() {
  echo "vm-init: $*"
  halt_vm
}

for module in $(cat /modules/order); do
  insmod "/modules/$module.ko" || fail "cannot load module $module"
done

run=""
cache=loose
for word in $(cat /proc/cmdline); do
  case "$word" in
    quillon.run=*) run="${word#quillon.run=}" ;;
    quillon.cache=*) cache="${word#quillon.cache=}" ;;
  esac
done
[ -n "$run" ] || fail "no quillon.run= on the kernel command line"

mkdir -p /host
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=$cache hostroot /host ||
  fail "cannot mount the host's root"
[ -f "/host$run/guest.sh" ] || fail "no $run/guest.sh on the host"

mount --move /proc /host/proc
mount --move /sys /host/sys
mount --move /dev /host/dev
mkdir -p /host/dev/pts /host/dev/shm
mount -t devpts devpts /host/dev/pts
mount -t tmpfs shm /host/dev/shm
# The share cannot hold sockets: Wine's server and Xvfb put theirs on the guest's own tmpfs.
mount -t tmpfs run /host/run
mkdir -p /host/tmp/.X11-unix
mount -t tmpfs x11 /host/tmp/.X11-unix
chmod 1777 /host/tmp/.X11-unix

stty -F /host/dev/ttyS1 raw -echo 2>/dev/null
code=0
chroot /host /bin/sh "$run/guest.sh" </dev/null >/host/dev/ttyS1 2>&1 || code=$?
echo "$code" >"/host$run/status"
halt_vm
