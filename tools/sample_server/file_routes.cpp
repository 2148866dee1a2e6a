#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/random_text.h"
#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

std::string contentTypeOf(const std::filesystem::path& name) {
  const std::string extension = name.extension().string();
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  return "application/octet-stream";
}

fake::FakeReply fileReply(const std::string& contentType, std::string content) {
  fake::FakeReply reply;
  reply.contentType = contentType;
  reply.body = std::move(content);
  return reply;
}

fake::FakeReply notFound() {
  fake::FakeReply reply;
  reply.status = 404;
  reply.contentType.clear();
  return reply;
}

// A file of one content folder by its plain name; a name that could leave the folder is not one.
fake::FakeReply folderFile(const std::filesystem::path& folder, const std::string& name) {
  if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    return notFound();
  }
  std::ifstream in(folder / name, std::ios::binary);
  if (!in) return notFound();
  std::stringstream content;
  content << in.rdbuf();
  return fileReply(contentTypeOf(name), content.str());
}

// The upload host: a multipart form of "token", the optional "key" and the file part "file",
// answered with the stored "key"; the picture host serves it below "/pictures/".
fake::FakeReply upload(const SampleContext& context, SampleCall& call) {
  if (call.request.method != "POST") return notFound();
  if (call.param("token") != context.state.uploadToken()) {
    return jsonReply({{"error", "invalid upload token"}}, 401);
  }
  const fake::FormPart* file = call.request.part("file");
  if (!file) return jsonReply({{"error", "file is missing"}}, 400);
  std::string key = call.param("key");
  if (key.empty()) key = "upload_" + platform::randomHex(8) + ".jpg";
  context.state.storeFile(key, {file->contentType.empty() ? "image/jpeg" : file->contentType,
                                file->content});
  return jsonReply({{"key", key}});
}

// An upload by its key, else a picture of the content, else one the build drew.
fake::FakeReply picture(const SampleContext& context, SampleCall& call) {
  const std::string key = call.request.path.substr(std::string("/pictures/").size());
  if (auto stored = context.state.file(key)) return fileReply(stored->contentType, stored->content);
  auto found = folderFile(context.content.folder / "pictures", key);
  if (found.status != 404) return found;
  return folderFile(SampleContent::drawnPicturesFolder(), key);
}

fake::FakeReply page(const SampleContext& context, SampleCall& call) {
  return folderFile(context.content.folder / "pages",
                    call.request.path.substr(std::string("/pages/").size()));
}

// The gift centre, a page of the global host.
fake::FakeReply prizePage(const SampleContext& context, SampleCall&) {
  return folderFile(context.content.folder / "pages", "prize.html");
}

}  // namespace

void addFileRoutes(SampleRoutes& routes, const SampleContext& context) {
  routes.prefix("/upload", withContext(context, upload));
  routes.prefix("/pictures/", withContext(context, picture));
  routes.prefix("/pages/", withContext(context, page));
  routes.prefix("/campaign/prize/show", withContext(context, prizePage));
}

}  // namespace zelvo::sample
