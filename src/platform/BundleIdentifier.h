#pragma once
// The application's bundle identifier: a fixed reverse-domain text that names
// the application's own folder inside the user's application-data folder.

namespace Bundle {
inline constexpr char Identifier[] = "com.quillmere.app";
} // namespace Bundle
