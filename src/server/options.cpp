/*
 * Turns the command line into an Options through a table that maps each option name to a setter,
 * which converts, checks and stores one value. The loop splits an argument into name and value,
 * finds the setter and stops at the first failure with a message. Setters write straight into the
 * caller's Options, often before the check, so its contents are meaningful only when parseOptions
 * returns true.
 */
#include "server/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace skarvel::server {

const char* const kUsage =
    "usage: skarvel-server [options]\n"
    "  --listen ADDR:PORT      where to listen (default 127.0.0.1:8787; port 0 picks a free one)\n"
    "  --db PATH|URL           a SQLite file (default data/leaderboard.db) or postgresql://host:port/db\n"
    "                          (give the password through PGPASSWORD or ~/.pgpass, not in the URL)\n"
    "  --board ID              a leaderboard id to accept, repeatable (default: the game's own)\n"
    "  --web DIR               serve the browser build's published files from DIR\n"
    "  --allow-origin ORIGIN   let pages from ORIGIN (https://example.org) call the API, repeatable\n"
    "  --trust-proxy ADDR      take the client's address from X-Forwarded-For on requests from ADDR\n"
    "  --threads N             request workers (default 16)\n"
    "  --connections N         database connections held open (default 8)\n"
    "  --address-rate R --address-burst B   API requests per second per address (default 20, burst 60)\n"
    "  --token-rate R --token-burst B       requests per second per player (default 5, burst 20)\n"
    "  --signin-rate R --signin-burst B     new players per second per address (default 0.2, burst 20)\n"
    "                          a rate of 0 turns that limit off\n"
    "  --port-file FILE        write the port listened on to FILE\n"
    "  --help                  this text\n";

namespace {

// from_chars reports overflow and stops at the first character that is not part of the number, so
// the end pointer must reach the end of the text: "80x", "" and "99999999999" all fail.
bool toInt(const std::string& s, int& out, int lo, int hi) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

// stod throws on empty or out-of-range text, which counts as a bad value here. It also accepts
// "inf" and "nan", hence the isfinite test; zero passes.
bool toRate(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out) && out >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  using Setter = std::function<bool(const std::string&)>;
  // The setter keeps a reference to the field, so the table must not outlive the Options it fills;
  // it is local to parseOptions.
  auto rate = [](double& field) {
    return Setter([&field](const std::string& v) { return toRate(v, field); });
  };
  const std::map<std::string, Setter> withValue = {
      {"--listen",
       [&](const std::string& v) {
         // The last colon separates the port, which lets an IPv6 host keep its own: "[::1]:8787"
         // gives "[::1]" and 8787, and the brackets then come off to leave "::1".
         auto colon = v.rfind(':');
         if (colon == std::string::npos || colon == 0) return false;
         o.host = v.substr(0, colon);
         if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
           o.host = o.host.substr(1, o.host.size() - 2);
         return toInt(v.substr(colon + 1), o.port, 0, 65535);
       }},
      {"--db", [&](const std::string& v) { return !(o.db = v).empty(); }},
      {"--board",
       [&](const std::string& v) {
         o.boards.push_back(v);
         return !v.empty() && v.size() <= 64 &&
                v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") ==
                    std::string::npos;
       }},
      {"--allow-origin",
       [&](const std::string& v) {
         o.origins.push_back(v);
         // rfind from position 0 can match only at the start, so this is a prefix test.
         return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
       }},
      {"--web", [&](const std::string& v) { return !(o.web = v)->empty(); }},
      {"--trust-proxy", [&](const std::string& v) { return !(o.trustedProxy = v)->empty(); }},
      {"--port-file", [&](const std::string& v) { return !(o.portFile = v)->empty(); }},
      {"--threads", [&](const std::string& v) { return toInt(v, o.threads, 1, 1024); }},
      {"--connections", [&](const std::string& v) { return toInt(v, o.connections, 1, 256); }},
      {"--address-rate", rate(o.limits.addressRate)},
      {"--address-burst", rate(o.limits.addressBurst)},
      {"--token-rate", rate(o.limits.tokenRate)},
      {"--token-burst", rate(o.limits.tokenBurst)},
      {"--signin-rate", rate(o.limits.signInRate)},
      {"--signin-burst", rate(o.limits.signInBurst)},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    // The split is at the first '=', so a value may contain more of them: "--db=a?b=c" gives the
    // name "--db" and the value "a?b=c".
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    if (name == "--help" || name == "-h") {
      // Parsing goes on after --help, so a bad option later on the line still makes the call fail.
      o.help = true;
      continue;
    }
    auto it = withValue.find(name);
    if (it == withValue.end()) {
      error = "unknown option " + name;
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, and stepping i keeps it from being read
      // as an option: "--db --help" sets the path to "--help".
      value = args[++i];
    }
    if (!it->second(value)) {
      error = "bad value for " + name + ": " + value;
      return false;
    }
  }
  return true;
}

}  // namespace skarvel::server
