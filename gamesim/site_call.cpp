#include "gamesim/site_call.h"

#include <cstddef>

namespace gamesim {
namespace {

#define GAMESIM_EBX 0x1B1B1B1B
#define GAMESIM_ESI 0x2E2E2E2E
#define GAMESIM_EDI 0x3D3D3D3D
#define GAMESIM_EBP 0x4B4B4B4B
#define GAMESIM_STR2(x) #x
#define GAMESIM_STR(x) GAMESIM_STR2(x)

static_assert(offsetof(SiteCall, entry) == 0 && offsetof(SiteCall, ecx) == 4 &&
              offsetof(SiteCall, eax) == 8 && offsetof(SiteCall, ebx) == 12 &&
              offsetof(SiteCall, esi) == 16 && offsetof(SiteCall, edi) == 20 &&
              offsetof(SiteCall, ebp) == 24 && offsetof(SiteCall, esp_before) == 28 &&
              offsetof(SiteCall, esp_after) == 32);

}  // namespace
}  // namespace gamesim

// The call in progress; read again after the call, since the stack may not be trusted then.
extern "C" {
gamesim::SiteCall* gamesim_site_call = nullptr;
}

extern "C" __attribute__((naked)) void gamesim_call_site() {
  asm("pushl %ebp\n\t"
      "pushl %ebx\n\t"
      "pushl %esi\n\t"
      "pushl %edi\n\t"
      "movl _gamesim_site_call, %edx\n\t"
      "movl %esp, 28(%edx)\n\t"
      "movl 0(%edx), %eax\n\t"
      "movl 4(%edx), %ecx\n\t"
      "movl $" GAMESIM_STR(GAMESIM_EBX) ", %ebx\n\t"
      "movl $" GAMESIM_STR(GAMESIM_ESI) ", %esi\n\t"
      "movl $" GAMESIM_STR(GAMESIM_EDI) ", %edi\n\t"
      "movl $" GAMESIM_STR(GAMESIM_EBP) ", %ebp\n\t"
      "call *%eax\n\t"
      "movl _gamesim_site_call, %edx\n\t"
      "movl %eax, 8(%edx)\n\t"
      "movl %ebx, 12(%edx)\n\t"
      "movl %esi, 16(%edx)\n\t"
      "movl %edi, 20(%edx)\n\t"
      "movl %ebp, 24(%edx)\n\t"
      "movl %esp, 32(%edx)\n\t"
      "movl 28(%edx), %esp\n\t"
      "popl %edi\n\t"
      "popl %esi\n\t"
      "popl %ebx\n\t"
      "popl %ebp\n\t"
      "ret");
}

namespace gamesim {

bool SiteCall::KeptRegisters() const {
  return ebx == GAMESIM_EBX && esi == GAMESIM_ESI && edi == GAMESIM_EDI && ebp == GAMESIM_EBP &&
         esp_after == esp_before;
}

void CallSite(SiteCall& call) {
  gamesim_site_call = &call;
  gamesim_call_site();
}

}  // namespace gamesim
