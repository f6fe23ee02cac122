// The phone's share, through JNI. The desktop build leaves this folder out; the Android build
// compiles it beside SDL2's Android glue, which owns the Java VM and the activity, and calls
// installShare once the engine is made.
//
// The game's thread is attached to the VM for its whole life and never returns to Java, so local
// references would pile up there: each share works in a local frame of its own and pops it. Any
// JNI call may leave an exception pending, and no JNI call may be made while one is: every step
// is checked before the next, and a failure is logged and cleared, never left to abort the game.
#ifdef __ANDROID__
#include "platform/android/AndroidShare.h"

#include <SDL_system.h>
#include <jni.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace androidfront {

namespace {

constexpr const char* kIntent = "android/content/Intent";
constexpr const char* kString = "Ljava/lang/String;";

// Java strings are UTF-16. NewStringUTF reads "modified UTF-8", which writes characters beyond
// the basic plane (emoji) differently from UTF-8, and CheckJNI aborts on what it cannot read; so
// the text is converted here, a malformed byte becoming U+FFFD.
std::u16string toUtf16(std::string_view s) {
  static constexpr unsigned char kLeadBits[] = {0x7f, 0x1f, 0x0f, 0x07};
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // shorter forms are overlong
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xe0) == 0xc0 ? 1
                      : (lead & 0xf0) == 0xe0 ? 2
                      : (lead & 0xf8) == 0xf0 ? 3
                                              : -1;
    bool ok = extra >= 0 && i + size_t(extra) < s.size();
    char32_t c = ok ? char32_t(lead & kLeadBits[extra]) : 0;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + size_t(k)]);
      ok = (cont & 0xc0) == 0x80;
      c = (c << 6) | (cont & 0x3f);
    }
    ok = ok && c >= kLeast[extra] && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);
    if (!ok) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(char16_t(0xd800 + (c >> 10)));
      out.push_back(char16_t(0xdc00 + (c & 0x3ff)));
    } else {
      out.push_back(char16_t(c));
    }
    i += size_t(extra) + 1;
  }
  return out;
}

struct LocalFrame {
  JNIEnv* env;
  bool pushed;
  explicit LocalFrame(JNIEnv* e) : env(e), pushed(e->PushLocalFrame(32) == 0) {}
  ~LocalFrame() {
    if (pushed) env->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
};

class Bridge {
public:
  Bridge(JNIEnv* env, eng::Log& log) : env_(env), log_(log) {}

  // Whether a step went through: no exception pending and, for a step that makes something, a
  // result. A failed step is logged with its name; what Java said goes to the system log.
  bool ok(const char* step) { return settle(step, true); }
  bool ok(const void* result, const char* step) { return settle(step, result != nullptr); }

  jstring string(std::string_view s) {
    const std::u16string u = toUtf16(s);
    return env_->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
  }
  jobject staticString(jclass cls, const char* name) {
    jfieldID field = env_->GetStaticFieldID(cls, name, kString);
    if (!ok(field, name)) return nullptr;
    jobject value = env_->GetStaticObjectField(cls, field);
    return ok(value, name) ? value : nullptr;
  }

private:
  bool settle(const char* step, bool produced) {
    const bool thrown = env_->ExceptionCheck();
    if (thrown) {
      env_->ExceptionDescribe();
      env_->ExceptionClear();
    }
    if (thrown || !produced) {
      log_.line(std::string("share: the share chooser could not be opened: ") + step + " failed");
      return false;
    }
    return true;
  }

  JNIEnv* env_;
  eng::Log& log_;
};

}  // namespace

eng::ShareOutcome openShareChooser(const eng::ShareIntent& intent, eng::Log& log) {
  constexpr eng::ShareOutcome kFailed = eng::ShareOutcome::Failed;
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env) {
    log.line(std::string("share: no Java environment on this thread: ") + SDL_GetError());
    return kFailed;
  }
  LocalFrame frame(env);
  Bridge jni(env, log);
  if (!jni.ok(frame.pushed ? &frame : nullptr, "PushLocalFrame")) return kFailed;

  // The intent: new Intent(), an ACTION_SEND of the MIME type with the subject and the body.
  jclass intentClass = env->FindClass(kIntent);
  if (!jni.ok(intentClass, "FindClass android.content.Intent")) return kFailed;
  jmethodID init = env->GetMethodID(intentClass, "<init>", "()V");
  if (!jni.ok(init, "Intent()")) return kFailed;
  jobject send = env->NewObject(intentClass, init);
  if (!jni.ok(send, "new Intent()")) return kFailed;

  jobject actionSend = jni.staticString(intentClass, "ACTION_SEND");
  if (!actionSend) return kFailed;
  jmethodID setAction = env->GetMethodID(intentClass, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
  if (!jni.ok(setAction, "Intent.setAction")) return kFailed;
  env->CallObjectMethod(send, setAction, actionSend);
  if (!jni.ok("setAction")) return kFailed;

  jstring type = jni.string(intent.mimeType);
  if (!jni.ok(type, "the MIME type")) return kFailed;
  jmethodID setType = env->GetMethodID(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
  if (!jni.ok(setType, "Intent.setType")) return kFailed;
  env->CallObjectMethod(send, setType, type);
  if (!jni.ok("setType")) return kFailed;

  jmethodID putExtra =
      env->GetMethodID(intentClass, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
  if (!jni.ok(putExtra, "Intent.putExtra")) return kFailed;
  jobject extraSubject = jni.staticString(intentClass, "EXTRA_SUBJECT");
  if (!extraSubject) return kFailed;
  jstring subject = jni.string(intent.subject);
  if (!jni.ok(subject, "the subject")) return kFailed;
  env->CallObjectMethod(send, putExtra, extraSubject, subject);
  if (!jni.ok("putExtra EXTRA_SUBJECT")) return kFailed;

  jobject extraText = jni.staticString(intentClass, "EXTRA_TEXT");
  if (!extraText) return kFailed;
  jstring body = jni.string(intent.body);
  if (!jni.ok(body, "the body")) return kFailed;
  env->CallObjectMethod(send, putExtra, extraText, body);
  if (!jni.ok("putExtra EXTRA_TEXT")) return kFailed;

  // The running activity; inside the frame, so popping it releases this reference too.
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!jni.ok(activity, "SDL_AndroidGetActivity")) return kFailed;

  // Intent.createChooser(intent, title), started from the activity.
  jmethodID createChooser = env->GetStaticMethodID(
      intentClass, "createChooser", "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;");
  if (!jni.ok(createChooser, "Intent.createChooser")) return kFailed;
  jstring title = jni.string(intent.chooserTitle);
  if (!jni.ok(title, "the chooser title")) return kFailed;
  jobject chooser = env->CallStaticObjectMethod(intentClass, createChooser, send, title);
  if (!jni.ok(chooser, "createChooser")) return kFailed;

  jclass activityClass = env->GetObjectClass(activity);
  if (!jni.ok(activityClass, "the activity's class")) return kFailed;
  jmethodID startActivity = env->GetMethodID(activityClass, "startActivity", "(Landroid/content/Intent;)V");
  if (!jni.ok(startActivity, "Activity.startActivity")) return kFailed;
  env->CallVoidMethod(activity, startActivity, chooser);
  if (!jni.ok("startActivity")) return kFailed;
  return eng::ShareOutcome::ChooserShown;
}

void installShare(eng::Platform& platform, eng::Log& log) {
  platform.sharer = [&log](const eng::ShareIntent& intent) { return openShareChooser(intent, log); };
}

}  // namespace androidfront
#endif
