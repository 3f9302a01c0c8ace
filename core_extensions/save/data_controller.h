#pragma once
// The one place a data type is saved and loaded: `DataController<Progress>::Instance().Load()`. It keeps no
// copy of the data; every Load hands the caller a new object. The concurrent variants hand the file work to
// a worker while the caller waits. Choosing the saver is behind a lock, and each call works with the saver
// in force when it began, so first uses from several threads at once all find a saver (the game's own
// code calls it from one thread; an application's loading thread may well race its main thread).
//
// Log lines (information): "DataController is already initialized." when Initialize comes a second time,
// and "DataController is not initialized, initializing with Json save type" when Save, Load, Delete or a
// concurrent variant comes first. Failures of the savers pass to the caller unchanged.

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "core_extensions/save/binary_saver.h"
#include "core_extensions/save/detail/save_file.h"
#include "core_extensions/save/i_saver.h"
#include "core_extensions/save/json_saver.h"
#include "core_extensions/save/save_type.h"
#include "engine/core/log.h"

namespace CoreExtensions {

template <SaveData T>
class DataController {
public:
    // Created on first use and kept for the life of the process.
    static DataController& Instance() {
        static DataController instance;
        return instance;
    }
    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    // The first call chooses the saver; later calls only log, and the saver in force stays.
    void Initialize(SaveType saveType) {
        const std::lock_guard guard(lock);
        InitializeLocked(saveType);
    }
    // Replaces the saver whatever the state, without a log line and without initializing: a controller
    // that nobody initialized still switches to a fresh JsonSaver at its next Save, Load or Delete.
    void ForceInitialize(SaveType saveType) {
        const std::lock_guard guard(lock);
        InitSaver(saveType);
    }

    void Save(const T* data) { InitializationCheck()->Save(data); }
    void Save(const T& data) { Save(&data); }
    T Load() { return InitializationCheck()->Load(); }
    void Delete() { InitializationCheck()->Delete(); }

    // As Save, with the file work on a worker thread while this one waits. A failure is not raised: the
    // saver has logged it, or the worker logs it ("SaveConcurrent failed due to: ...").
    void SaveConcurrent(const T* data) {
        SaveHolder holder{nullptr, data};
        holder.saver = InitializationCheck();
        std::thread worker(&DataController::SaveThreadStart, &holder);
        worker.join();
    }
    void SaveConcurrent(const T& data) { SaveConcurrent(&data); }
    // As Load, with the file work on a worker thread while this one waits. On failure the result is a
    // freshly constructed object on which Init() was not called.
    T LoadConcurrent() {
        LoadHolder holder{nullptr, std::nullopt};
        holder.saver = InitializationCheck();
        holder.result.emplace();
        std::thread worker(&DataController::LoadThreadStart, &holder);
        worker.join();
        return std::move(*holder.result);
    }

private:
    DataController() = default;

    struct SaveHolder {
        std::shared_ptr<ISaver<T>> saver;
        const T* data;
    };
    struct LoadHolder {
        std::shared_ptr<ISaver<T>> saver;
        std::optional<T> result;
    };

    static void SaveThreadStart(SaveHolder* holder) {
        detail::RunOnWorker("SaveConcurrent", [holder] { holder->saver->Save(holder->data); });
    }
    static void LoadThreadStart(LoadHolder* holder) {
        detail::RunOnWorker("LoadConcurrent", [holder] { holder->result = holder->saver->Load(); });
    }

    // The flag is set only once the saver exists: whoever sees it set finds the saver.
    void InitializeLocked(SaveType saveType) {
        if (isInitialized) {
            engine::Log::Info("DataController is already initialized.");
            return;
        }
        InitSaver(saveType);
        isInitialized = true;
    }

    // Anything but Binary falls back to Json. The old saver goes; its file stays on disk.
    // Only with the lock held. A call still working with the old saver keeps it until it returns.
    void InitSaver(SaveType saveType) {
        if (saveType == SaveType::Binary) {
            dataSaver = std::make_shared<BinarySaver<T>>();
        } else {
            dataSaver = std::make_shared<JsonSaver<T>>();
        }
    }
    // Initializes with Json if nothing did before; the saver in force, for this one call.
    std::shared_ptr<ISaver<T>> InitializationCheck() {
        const std::lock_guard guard(lock);
        if (!isInitialized) {
            engine::Log::Info("DataController is not initialized, initializing with Json save type");
            InitializeLocked(SaveType::Json);
        }
        return dataSaver;
    }

    std::mutex lock;
    std::shared_ptr<ISaver<T>> dataSaver;
    bool isInitialized = false;
};

}  // namespace CoreExtensions
