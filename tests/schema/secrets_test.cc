// The schemas' comments say where secrets are, so that a host knows what to keep out of its logs:
// "Secret:" opens the comment of a field that holds one itself, and a message that holds one, in
// its own fields or in a message that it embeds, names the fields that lead to it in a line
// "Holds secrets: `a`, `b`.".

#include <gmock/gmock.h>
#include <google/protobuf/compiler/importer.h>
#include <google/protobuf/stubs/strutil.h>

#include <map>
#include <set>

#include "support/descriptors.h"

namespace quill::test {
namespace {

namespace pb = google::protobuf;

struct Errors : pb::compiler::MultiFileErrorCollector {
  void AddError(const std::string& file, int line, int, const std::string& message) override {
    ADD_FAILURE() << file << ":" << line + 1 << ": " << message;
  }
};

template <class Descriptor>
std::string Comment(const Descriptor& descriptor) {
  pb::SourceLocation location;
  return descriptor.GetSourceLocation(&location) ? location.leading_comments : "";
}

bool IsSecret(const pb::FieldDescriptor& field) {
  return pb::HasPrefixString(pb::StripPrefixString(Comment(field), " "), "Secret:");
}

// What follows "Holds secrets:" in the message's comment, or "" without such a line.
std::string HoldsLine(const pb::Descriptor& message) {
  for (const std::string& line : pb::Split(Comment(message), "\n")) {
    const std::string text = pb::StripPrefixString(line, " ");
    if (pb::HasPrefixString(text, "Holds secrets:")) return text;
  }
  return "";
}

class Secrets : public testing::Test {
 protected:
  Secrets() {
    for (const char* directory : {SCHEMA_DIRS}) tree_.MapPath("", directory);
    types_ =
        AllMessageTypes([this](const std::string& schema) { return importer_.Import(schema); });
  }

  // The messages that hold a secret, and the fields of each that lead to one.
  std::map<const pb::Descriptor*, std::vector<std::string>> Holders() const {
    std::set<const pb::Descriptor*> holders;
    const auto leads_to_one = [&](const pb::FieldDescriptor& field) {
      return IsSecret(field) || holders.count(field.message_type()) > 0;
    };
    for (bool grew = true; grew;) {
      grew = false;
      for (const pb::Descriptor* type : types_) {
        for (int i = 0; i < type->field_count() && !holders.count(type); ++i) {
          if (leads_to_one(*type->field(i))) {
            holders.insert(type);
            grew = true;
          }
        }
      }
    }
    std::map<const pb::Descriptor*, std::vector<std::string>> leads;
    for (const pb::Descriptor* type : holders) {
      for (int i = 0; i < type->field_count(); ++i) {
        if (leads_to_one(*type->field(i))) leads[type].push_back(type->field(i)->name());
      }
    }
    return leads;
  }

  pb::compiler::DiskSourceTree tree_;
  Errors errors_;
  pb::compiler::Importer importer_{&tree_, &errors_};
  std::vector<const pb::Descriptor*> types_;
};

TEST_F(Secrets, OnlyAFieldThatHoldsOneItselfIsMarked) {
  int marked = 0;
  for (const pb::Descriptor* type : types_) {
    for (int i = 0; i < type->field_count(); ++i) {
      const pb::FieldDescriptor& field = *type->field(i);
      if (!IsSecret(field)) continue;
      ++marked;
      EXPECT_NE(field.type(), pb::FieldDescriptor::TYPE_MESSAGE)
          << field.full_name() << ": the comment of its type says it instead";
    }
  }
  EXPECT_GT(marked, 0);
}

TEST_F(Secrets, EveryMessageThatHoldsOneNamesTheFieldsThatLeadToIt) {
  const auto holders = Holders();
  ASSERT_FALSE(holders.empty());
  for (const pb::Descriptor* type : types_) {
    const auto found = holders.find(type);
    std::string expected;
    if (found != holders.end()) {
      expected = "Holds secrets: `" + pb::Join(found->second, "`, `") + "`.";
    }
    EXPECT_EQ(HoldsLine(*type), expected) << type->full_name();
  }
}

}  // namespace
}  // namespace quill::test
