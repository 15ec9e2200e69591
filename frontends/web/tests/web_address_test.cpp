/*
 * Runs IsWebAddress over a table of addresses: http and https open in either letter case, while a
 * scheme with no host, another scheme, a missing scheme or whitespace anywhere keeps an address
 * from opening.
 */
#include "frontends/web/web_address.h"

#include <gtest/gtest.h>

namespace ft::web {
namespace {

TEST(WebAddress, OpensOnlyHttpAndHttps) {
  struct Case {
    const char* address;
    bool opens;
  };
  for (const Case c : {
           Case{"https://example.com/fruit-trails", true},
           Case{"http://example.com", true},
           Case{"HTTPS://EXAMPLE.COM/", true},
           Case{"https://", false},
           Case{"javascript:alert(1)", false},
           Case{"data:text/html,hi", false},
           Case{"file:///etc/passwd", false},
           Case{"market://details?id=game", false},
           Case{"//example.com", false},
           Case{" https://example.com", false},
           Case{"https://example.com/a b", false},
           Case{"https://example.com/\n", false},
           Case{"", false},
       }) {
    // The rows share one test, so the printed address tells which failed.
    EXPECT_EQ(IsWebAddress(c.address), c.opens) << c.address;
  }
}

}  // namespace
}  // namespace ft::web
