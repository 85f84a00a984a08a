// A library named mapi32.dll planted beside the test program: were it loaded, the mail
// would go nowhere and the send would fail with an answer no real library gives.
#include <windows.h>

#include <mapi.h>

extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG) {
  return 0x50A17ED;
}
